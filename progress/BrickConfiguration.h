#pragma once
#include <vector>

#include "progress/LevelData.h"

namespace kelvane {

struct BrickPreset;
class BrickColorConfiguration;

// One resolved grid brick, handed to the brick when it is spawned. The records it points at belong to
// the level catalogue and the brick tables, which outlive every brick.
class BrickConfiguration {
public:
    // A brick with one life.
    BrickConfiguration(int id, const BrickPreset* preset, BrickColorConfiguration* color,
                       const LevelData::Movement* movement, const LevelData::PowerUp* powerUp, float rotation,
                       float scale, bool alwaysOnTop);
    // One life per colour, full health first; an empty array is logged as an error.
    BrickConfiguration(int id, const BrickPreset* preset, std::vector<BrickColorConfiguration*> colors,
                       const LevelData::Movement* movement, const LevelData::PowerUp* powerUp, float rotation,
                       float scale, bool alwaysOnTop);

    // Built from the same brick definition (groups switch bricks).
    bool IsEqual(const BrickConfiguration& other) const { return id == other.id; }
    // Same records by identity, same rotation, scale and layering, same colours in the same order.
    bool HasSameAttributesAs(const BrickConfiguration& other) const;

    const BrickPreset* preset = nullptr;
    const LevelData::Movement* movementData = nullptr;
    const LevelData::PowerUp* powerUpData = nullptr;
    std::vector<BrickColorConfiguration*> colorConfiguration; // one per life; entry 0 at full health
    float rotation = 0.0f; // degrees about the view axis: 0 horizontal, 90 vertical
    float scale = 1.0f;
    bool alwaysOnTop = false;
    int id = 0; // 0-based index of the brick definition in its level
};

} // namespace kelvane
