#include "core/Brick.h"

#include "core/BrickPreset.h"
#include "platform/Transform.h"

namespace kelvane {

void Brick::Configure(const BrickConfiguration& configuration, float scale, float rotation)
{
    m_defaultScale = scale;
    transform().SetLocalScale(glm::vec3(scale));
    m_configuration = configuration;
    m_initialHealthPoints = static_cast<int>(configuration.colorConfiguration.size());
    m_healthPoints = m_initialHealthPoints;
    m_isBreakable = configuration.preset ? configuration.preset->breakable : true;
    m_invisible = configuration.preset && configuration.preset->invisible;
    m_rotation = rotation;
    m_scorePoints = m_healthPoints * SCORE_POINTS_PER_LIFE;
}

} // namespace kelvane
