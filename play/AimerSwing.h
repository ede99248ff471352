#pragma once
#include <glm/vec3.hpp>

namespace kelvane {

class Random;

// The aimer's motion on plain numbers: it grows out of the ball, then swings left and right within a
// limit; its angle gives the launch direction. Angles in degrees about the viewing axis (positive leans
// left), times in seconds of game time, lengths in world units. The Aimer component draws it.
class AimerSwing {
public:
    // Degrees of the random start tilt, either way.
    static constexpr float INITIAL_ROTATION_RANDOM_RANGE_MIN = 0.1f;
    static constexpr float INITIAL_ROTATION_RANDOM_RANGE_MAX = 0.25f;

    struct Settings {
        float animationDuration = 1.0f; // seconds to grow to full length
        float height = 3.0f;            // full length, world units
        float scrollSpeed = 2.0f;       // texture units per second along the line
        float rotationSpeed = 20.0f;    // degrees per second
        float maxRotation = 60.0f;      // degrees either side of straight up
        bool staticMode = false;        // display only: no swinging, no random start tilt
    };

    AimerSwing();
    explicit AimerSwing(Settings settings);

    // Fresh state for an aimer at world x `worldX`: not swinging, swinging towards the middle once it
    // may, a small random tilt. With `grow` (and a duration) the pointer grows from 0; otherwise it
    // starts at full length and swings at once.
    void Reset(float worldX, bool grow, Random& random);
    // Takes another aimer's angle, swing speed and growth, so that all resting balls aim alike.
    void CopyFrom(const AimerSwing& other);
    // One frame: swing (reversing once past the limit), grow, scroll the texture.
    void Update(float frameSeconds);

    // (-sin angle, cos angle, 0): straight up at 0, leaning left for positive angles.
    static glm::vec3 Direction(float angleDegrees);
    glm::vec3 Direction() const { return Direction(m_angle); }
    // The angle read back as 0..360, as a rotation reports it.
    float angle360() const;
    float angle() const { return m_angle; }
    void SetAngle(float degrees) { m_angle = degrees; }
    float swingSpeed() const { return m_swingSpeed; }
    void SetSwingSpeed(float degreesPerSecond) { m_swingSpeed = degreesPerSecond; }
    float length() const { return m_length; }
    bool canRotate() const { return m_canRotate; }
    bool growing() const { return m_growing; }
    float growthElapsed() const { return m_growthElapsed; }
    // Texture offset along the line, always in [0, 1).
    float scrollOffset() const { return m_scrollOffset; }
    const Settings& settings() const { return m_settings; }
    Settings& settings() { return m_settings; }

private:
    Settings m_settings;
    float m_angle = 0.0f;
    float m_swingSpeed = 0.0f;
    float m_length = 0.0f;
    bool m_canRotate = false;
    bool m_growing = false;
    float m_growthElapsed = 0.0f;
    float m_scrollOffset = 0.0f;
};

} // namespace kelvane
