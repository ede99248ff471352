/*
 * Runs a power-up timer on game time or on uses, depending on its type. Execute stores the type
 * and duration, sets up the visuals and ends in Reset; from there Update advances the timed types,
 * while UpdateAmmo sets the count of the others. Both show progress through SetCutoff and finish
 * in RunOut, which tells the controller.
 */
#include "play/PowerUpTimer.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "play/BallController.h"
#include "play/PowerUpController.h"

namespace kelvane {

void PowerUpTimer::RemapReferences(const CloneMap& map)
{
    icons = map.Map(icons);
    timeLeft = map.Map(timeLeft);
}

void PowerUpTimer::Execute(const Configuration* configuration, PowerUp::Type type, float duration)
{
    m_type = type;
    m_duration = duration;
    if (GameObject* iconsObject = icons.get()) {
        for (Transform* child : iconsObject->transform().children()) {
            child->gameObject().SetActive(configuration && child->gameObject().name() == configuration->sprite);
        }
    }
    if (GameObject* fill = timeLeft.get()) {
        fill->SetActive(configuration != nullptr);
        if (SpriteRenderer* renderer = fill->GetComponent<SpriteRenderer>(); renderer && configuration) {
            renderer->color = configuration->color;
            renderer->ownMaterial.SetColor(ATTRIBUTE_COLOR, configuration->color);
        }
    }
    // Shown before Reset: a count of 0 runs out inside Reset, and the hiding done by Stop must
    // come last.
    if (ownsObject) {
        gameObject().SetActive(true);
    }
    Reset();
}

void PowerUpTimer::Reset(float duration)
{
    m_duration = duration;
    Reset();
}

void PowerUpTimer::Reset()
{
    m_countingDown = false;
    SetCutoff(0.0f);
    if (IsCounted()) {
        // The fraction is dropped, so 3.9 gives 3 uses and 0.5 gives none.
        m_currentAmmo = static_cast<int>(m_duration);
        if (m_currentAmmo <= 0) {
            RunOut(); // nothing to count: used up at once
        }
        return;
    }
    m_elapsed = 0.0f;
    m_countingDown = true;
}

void PowerUpTimer::Update()
{
    if (!m_countingDown) {
        return;
    }
    if (m_elapsed >= m_duration) {
        RunOut();
        return;
    }
    if (!EffectInUse()) {
        return;
    }
    // Elapsed time is still below the duration here, so the divisor is above zero.
    SetCutoff(m_elapsed / m_duration);
    m_elapsed += time().deltaTime();
}

bool PowerUpTimer::EffectInUse() const
{
    // The ball modes wear off only while a ball is in flight, not while it rests on the paddle.
    if (m_type == PowerUp::Type::FIRE_BALL || m_type == PowerUp::Type::ENERGY_BALL) {
        return BallController::IsInstanced() && BallController::instance()->HasActiveBalls();
    }
    return true;
}

void PowerUpTimer::UpdateAmmo(int value)
{
    m_currentAmmo = value;
    const float start = m_duration > 0.0f ? m_duration : 1.0f;
    // With 5 uses at the start and 2 left, the cutoff is 1 - 2/5 = 0.6. Values above the start
    // clamp to 0.
    SetCutoff(1.0f - std::clamp(static_cast<float>(value) / start, 0.0f, 1.0f));
    if (value <= 0) {
        RunOut();
    }
}

// Only Reset sets the flag again, and it restarts from 0. Counted timers don't read the flag.
void PowerUpTimer::Freeze() { m_countingDown = false; }

void PowerUpTimer::Stop()
{
    m_currentAmmo = 0;
    m_countingDown = false;
    if (ownsObject) {
        gameObject().SetActive(false);
    }
}

bool PowerUpTimer::IsRunning() const { return IsCounted() ? m_currentAmmo > 0 : m_countingDown; }

void PowerUpTimer::SetCutoff(float value)
{
    m_cutoff = value;
    if (GameObject* fill = timeLeft.get()) {
        // The fill drains from the right.
        glm::vec3 scale = fill->transform().localScale();
        scale.x = std::max(1.0f - value, 0.0f);
        fill->transform().SetLocalScale(scale);
        glm::vec3 p = fill->transform().localPosition();
        // Moving the centre keeps the left edge in place: at width 2 and cutoff 0.25 the fill is
        // 1.5 wide, centred at -0.25, so it still begins at -1.
        p.x = -timeLeftWidth * value / 2.0f;
        fill->transform().SetLocalPosition(p);
        if (SpriteRenderer* renderer = fill->GetComponent<SpriteRenderer>()) {
            renderer->ownMaterial.SetFloat(ATTRIBUTE_CUTOFF, value);
        }
    }
}

void PowerUpTimer::RunOut()
{
    const PowerUp::Type type = m_type;
    // Stopped before the callback, so that a restart made from it isn't undone here.
    Stop();
    if (PowerUpController::IsInstanced()) {
        PowerUpController::instance()->OnPowerUpTimeExpires(type);
    }
}

} // namespace kelvane
