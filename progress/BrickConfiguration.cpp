/*
 * Builds the record of one grid brick and compares two such records field by field. The
 * single-colour constructor delegates to the list constructor, so the check for missing colours
 * lives in one place.
 */
#include "progress/BrickConfiguration.h"

#include "platform/objects/Log.h"

namespace kelvane {

BrickConfiguration::BrickConfiguration(int id_, const BrickPreset* preset_, BrickColorConfiguration* color,
                                       const LevelData::Movement* movement, const LevelData::PowerUp* powerUp,
                                       float rotation_, float scale_, bool alwaysOnTop_)
    : BrickConfiguration(id_, preset_, std::vector<BrickColorConfiguration*>{color}, movement, powerUp, rotation_,
                         scale_, alwaysOnTop_)
{
}

BrickConfiguration::BrickConfiguration(int id_, const BrickPreset* preset_,
                                       std::vector<BrickColorConfiguration*> colors,
                                       const LevelData::Movement* movement, const LevelData::PowerUp* powerUp,
                                       float rotation_, float scale_, bool alwaysOnTop_)
    : preset(preset_), movementData(movement), powerUpData(powerUp), colorConfiguration(std::move(colors)),
      rotation(rotation_), scale(scale_), alwaysOnTop(alwaysOnTop_), id(id_)
{
    // Tests the member because the parameter has been moved from by now. Construction continues
    // after the log, leaving no entry 0 to read.
    if (colorConfiguration.empty()) {
        Log::Error("[BrickConfiguration] colorConfiguration array is empty or null!");
    }
}

bool BrickConfiguration::HasSameAttributesAs(const BrickConfiguration& other) const
{
    // Pointers are compared by address and floats exactly; id is left out, so bricks from two
    // definitions can still match.
    return preset == other.preset && movementData == other.movementData && powerUpData == other.powerUpData &&
           rotation == other.rotation && scale == other.scale && alwaysOnTop == other.alwaysOnTop &&
           colorConfiguration == other.colorConfiguration;
}

} // namespace kelvane
