#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Ref.h"
#include "play/Background.h"

namespace kelvane {

class ParticleSystem;

// A sheet of stars streaming across the screen: a particle system on a child of this object, placed at
// the top (or the bottom, for a negative parallax) and emitting across the whole width, so its stars
// cross the screen once in their lifetime. The sheet follows the paddle's x by |parallax| and tilts away
// (Hide) and back to the rotation it was made with (Show) as the level's speed mode changes.
class BackgroundScrollerParticles : public Cloneable<BackgroundScrollerParticles, Background> {
public:
    enum class Animation : int { None = 0, Hide = 1, Show = 2 };

    // The sheet's tilt about x once hidden, degrees as the rotation reads (0 to 360).
    static constexpr float HIDE_ANIMATION_ROTATION_EULER_TARGET_X = 45.0f;
    // Degrees per second of game time about x while hiding; showing turns back at the same rate.
    static constexpr glm::vec3 ANIMATION_EULER_ANGLE_VELOCITY{15.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 ANIMATION_EULER_ANGLE_VELOCITY_INVERSE{-15.0f, 0.0f, 0.0f};
    // World units per second of the stars at parallax 1.
    static constexpr float PARALLAX_SPEED = 5.0f;

    float parallax = 0.5f;
    // Stars on screen at once on the reference 9:16 screen.
    int particlesAmount = 10;
    bool followPaddle = true;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnPaddleMovePosition(glm::vec3 paddlePosition) override;

    void Hide();
    void Show();

    Animation animation() const { return m_animation; }
    // Degrees the sheet is turned away from its own rotation (0 when shown).
    float tilt() const { return m_tilt; }
    ParticleSystem* particles() const { return m_particles.get(); }

private:
    void Configure();
    void StartAnimation(Animation animation);

    Ref<ParticleSystem> m_particles;
    glm::vec3 m_position{0.0f};
    bool m_pendingMovement = false;
    bool m_configured = false;
    float m_parallaxStrength = 0.5f;
    glm::quat m_defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_hiddenTilt = 0.0f; // degrees of tilt that take the sheet to the hidden angle
    float m_tilt = 0.0f;
    Animation m_animation = Animation::None;
};

} // namespace kelvane
