/*
 * Sizes a child particle system so that its stars cross the view in one lifetime, then shifts and
 * tilts the whole sheet on physics steps. Awake finds the system and works out the angles; the
 * first enable configures it and later ones only play it again. Hide and Show merely pick a
 * direction and a paddle move merely stores a position, and FixedUpdate turns both into motion. A
 * reversal halfway therefore carries on from the current tilt.
 */
#include "play/BackgroundScrollerParticles.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/Time.h"
#include "foundation/ScreenController.h"

namespace kelvane {

void BackgroundScrollerParticles::Awake()
{
    m_animation = Animation::None;
    if (ParticleSystem* particles = gameObject().GetComponentInChildren<ParticleSystem>(true)) {
        m_particles = particles->refAs<ParticleSystem>();
    }
    m_defaultRotation = transform().localRotation();
    m_parallaxStrength = std::abs(parallax);
    // Hiding turns the sheet the positive way until its x angle comes round to the hidden angle.
    const float defaultX = glm::degrees(glm::eulerAngles(m_defaultRotation).x);
    // Adding 720 keeps the dividend positive, so the result lies in 0 to 360. A sheet made at 0
    // degrees tilts by 45; one made at 60 goes the long way round, by 345.
    m_hiddenTilt = std::fmod(HIDE_ANIMATION_ROTATION_EULER_TARGET_X - defaultX + 720.0f, 360.0f);
}

void BackgroundScrollerParticles::OnEnable()
{
    Background::OnEnable();
    if (m_configured) {
        if (ParticleSystem* particles = m_particles.get()) {
            particles->Play();
        }
        return;
    }
    m_configured = true;
    Configure();
}

void BackgroundScrollerParticles::Configure()
{
    ParticleSystem* particles = m_particles.get();
    const Camera* camera = Camera::main();
    if (!particles || !camera) {
        Log::Warning("[BackgroundScrollerParticles] " + gameObject().name() +
                     " needs a particle system below it and a main camera");
        return;
    }
    m_position = transform().position();
    if (parallax == 0.0f) {
        // Stars that never move would live for ever; the sheet stays empty instead.
        Log::Warning("[BackgroundScrollerParticles] " + gameObject().name() + " has parallax 0 and shows no stars");
        particles->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
        return;
    }
    const float maxSize = particles->startSize.max;
    // The extra star size hides births and deaths. With an orthographic size of 5 and stars up to
    // 1 wide, the height is 11 and the emitter sits 5.5 from the middle, so the largest star
    // starts just outside the edge at 5.
    const float height = 2.0f * camera->orthographicSize + maxSize;
    const float width = 2.0f * camera->orthographicSize * camera->aspect() + (followPaddle ? maxSize : 0.0f);
    Transform& emitter = particles->transform();
    const glm::vec3 local = emitter.localPosition();
    emitter.SetLocalPosition({local.x, height * 0.5f * (parallax > 0.0f ? 1.0f : -1.0f), local.z});
    particles->shape = ParticleSystem::Shape::Box;
    particles->boxSize = {width, 0.0f, 1.0f};

    // A height of 11 at parallax 0.5 means 2.5 units per second and 4.4 seconds. Parallax 0 has
    // returned above, so the divisor is not zero.
    const float duration = height / std::abs(parallax * PARALLAX_SPEED);
    particles->duration = duration;
    particles->startLifetime = duration;
    particles->startSpeed = parallax * PARALLAX_SPEED;
    const float multiplier = ScreenController::instance()->aspectRatioMultiplier();
    float amount = static_cast<float>(particlesAmount);
    // A multiplier of 2 and one of 0.5 both turn 10 stars into 20. Zero leaves the amount alone,
    // which avoids dividing by it.
    if (multiplier > 1.0f) {
        amount *= multiplier;
    } else if (multiplier > 0.0f && multiplier < 1.0f) {
        amount /= multiplier;
    }
    // Rate times lifetime is the number alive at once: 20 stars over 4.4 seconds need about 4.5 a
    // second.
    particles->rateOverTime = amount / duration;
    particles->loop = true;
    particles->Play();
}

void BackgroundScrollerParticles::OnPaddleMovePosition(glm::vec3 paddlePosition)
{
    if (!followPaddle) {
        return;
    }
    m_position.x = paddlePosition.x * m_parallaxStrength;
    m_pendingMovement = true;
}

void BackgroundScrollerParticles::Hide() { StartAnimation(Animation::Hide); }

void BackgroundScrollerParticles::Show() { StartAnimation(Animation::Show); }

void BackgroundScrollerParticles::StartAnimation(Animation animation) { m_animation = animation; }

void BackgroundScrollerParticles::FixedUpdate()
{
    if (m_animation != Animation::None) {
        const float step = ANIMATION_EULER_ANGLE_VELOCITY.x * time().deltaTime();
        if (m_animation == Animation::Hide) {
            // Clamped, so that the tilt ends exactly on its target and the test for done can hold.
            // At 15 degrees a second a tilt of 45 takes three seconds.
            m_tilt = std::min(m_tilt + step, m_hiddenTilt);
        } else {
            m_tilt = std::max(m_tilt - step, 0.0f);
        }
        // Shown, the sheet is back exactly at the rotation it was made with.
        const bool done = m_animation == Animation::Hide ? m_tilt >= m_hiddenTilt : m_tilt <= 0.0f;
        // Built from the default rotation each time rather than from the current one, so rounding
        // does not pile up over many steps.
        transform().SetLocalRotation(
            m_tilt == 0.0f ? m_defaultRotation
                           : m_defaultRotation * glm::angleAxis(glm::radians(m_tilt), glm::vec3(1.0f, 0.0f, 0.0f)));
        if (done) {
            m_animation = Animation::None;
        }
    }
    if (m_pendingMovement) {
        m_pendingMovement = false;
        transform().SetPosition(m_position);
    }
}

} // namespace kelvane
