/*
 * Steps a pointer's angle, length and texture offset on plain numbers. Reset or CopyFrom sets the
 * state and Update then advances it once a frame. Growth and swing follow each other: the end of
 * growth sets m_canRotate, and since Update swings before it grows, the first swing comes one
 * frame later.
 */
#include "play/AimerSwing.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/objects/Random.h"

namespace kelvane {

AimerSwing::AimerSwing() : AimerSwing(Settings{}) {}

AimerSwing::AimerSwing(Settings settings) : m_settings(settings)
{
    m_settings.maxRotation = std::abs(m_settings.maxRotation);
}

void AimerSwing::Reset(float worldX, bool grow, Random& random)
{
    m_growing = false;
    m_growthElapsed = 0.0f;
    m_scrollOffset = 0.0f;
    m_canRotate = false;
    // Left of the middle the speed is negative, which turns the pointer right, and the other way
    // round.
    m_swingSpeed = worldX < 0.0f ? -m_settings.rotationSpeed : m_settings.rotationSpeed;
    if (m_settings.animationDuration > 0.0f) {
        m_length = 0.0f;
        m_growing = grow;
    } else {
        m_length = m_settings.height;
        m_canRotate = true;
    }
    m_angle = 0.0f;
    if (!m_settings.staticMode) {
        const float tilt = random.Range(INITIAL_ROTATION_RANDOM_RANGE_MIN, INITIAL_ROTATION_RANDOM_RANGE_MAX);
        m_angle = random.Range(0, 2) == 0 ? -tilt : tilt;
    }
}

void AimerSwing::CopyFrom(const AimerSwing& other)
{
    m_scrollOffset = 0.0f;
    m_angle = other.m_angle;
    m_swingSpeed = other.m_swingSpeed;
    if (other.m_growing) {
        m_growing = true;
        m_growthElapsed = other.m_growthElapsed;
        m_length = other.m_length;
        m_canRotate = false;
    } else {
        m_growing = false;
        // A finished pointer takes this aimer's own full height, not the other's length.
        m_length = m_settings.height;
        m_canRotate = true;
    }
}

float AimerSwing::angle360() const
{
    // fmod keeps the sign, so -30 stays -30 here and is returned as 330.
    float a = std::fmod(m_angle, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

void AimerSwing::Update(float frameSeconds)
{
    if (!m_settings.staticMode && m_canRotate) {
        const float theta = angle360();
        const float limit = m_settings.maxRotation;
        // Turns back only while moving outwards. With a limit of 60, a rising 61 flips the speed;
        // on the next frame the speed is negative, so the same overshoot cannot flip it again.
        if ((m_swingSpeed > 0.0f && limit <= theta && theta < 180.0f) ||
            (m_swingSpeed <= 0.0f && 180.0f < theta && theta <= 360.0f - limit)) {
            m_swingSpeed = -m_swingSpeed;
        }
        // Kept within -180..180 so the angle never grows without bound.
        m_angle = theta + m_swingSpeed * frameSeconds;
        // 299 on the way back becomes -61 again.
        if (m_angle > 180.0f) {
            m_angle -= 360.0f;
        }
    }
    if (m_growing) {
        // Length uses the time before this frame is added: height 3, duration 1 and 0.5 elapsed
        // give 1.5. The small margin lets a sum of frame times just short of the duration count as
        // finished.
        if (m_growthElapsed < m_settings.animationDuration - 1e-4f) {
            m_length = m_settings.height * m_growthElapsed / m_settings.animationDuration;
            m_growthElapsed += frameSeconds;
        } else {
            m_length = m_settings.height;
            m_canRotate = true;
            m_growing = false;
        }
    }
    // Wraps into [0, 1) whichever way the texture scrolls.
    m_scrollOffset += frameSeconds * m_settings.scrollSpeed;
    m_scrollOffset -= std::floor(m_scrollOffset);
}

glm::vec3 AimerSwing::Direction(float angleDegrees)
{
    const float radians = glm::radians(angleDegrees);
    return {-std::sin(radians), std::cos(radians), 0.0f};
}

} // namespace kelvane
