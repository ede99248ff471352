/*
 * Decides what a hit does to a brick and computes the look of the colour change that follows a
 * lost life. OnHit changes the BrickLives it is given and reports the rest through Effects, taking
 * the cases in a fixed order: already destroyed, invisible, immune, then an ordinary hit. Both
 * paths that cost a life go through LoseLife, which may leave the brick at zero but leaves
 * destroying it to OnHit. BrickColorChange keeps no state: SideOfHit names the side that
 * AngleOffset turns into a starting rotation, and SizeFactor gives the swelling over time.
 */
#include "core/BrickHitRules.h"

#include <algorithm>

namespace kelvane {

bool BrickLives::IsImmune(const BrickHitBall* ball) const
{
    if (breakable) {
        return false;
    }
    return !(ball && (ball->giant || ball->fireball || ball->stuck));
}

int BrickLives::ColorIndex() const
{
    // Zero health counts as the last life: with 3 initial lives, health 3, 2, 1 and 0 give entries
    // 0, 1, 2 and 2. The inner max keeps the clamp's upper bound from falling below 0 when
    // initialHealth is 0.
    const int index = initialHealth - std::max(1, health);
    return std::clamp(index, 0, std::max(0, initialHealth - 1));
}

void BrickHitRules::LoseLife(BrickLives& lives, Effects& effects)
{
    // Read before the decrement, or the animation would start from the new colour.
    const int previous = lives.ColorIndex();
    lives.health -= 1;
    if (lives.health > 0) {
        effects.StartColorChange(previous);
    }
}

void BrickHitRules::OnHit(BrickLives& lives, const BrickHitBall* ball, bool isLaserBeam, Effects& effects)
{
    if (lives.destroyCalled) {
        return;
    }
    const bool fire = ball && ball->fireball;
    if (ball && ball->giant) {
        effects.PlaySound(Sound::BigBallHitBrick);
        effects.ShakeCamera();
    }
    if (isLaserBeam && !lives.invisible && lives.breakable) {
        effects.ShowLaserHitParticles();
    }
    // A laser beam carries no ball: only a ball has activity to record.
    auto recordActivity = [&] {
        if (ball) {
            effects.RecordBallActivity();
        }
    };

    // Revealing costs no life and ends the hit, even for a giant ball. A fireball skips this step
    // and damages the hidden brick directly.
    if (!fire && lives.invisible && lives.collisionsEnabled) {
        recordActivity();
        effects.ShowInvisibleHitParticles();
        effects.Reveal();
        lives.invisible = false;
        effects.AddCombo();
        effects.PlaySound(Sound::HitInvisibleBrick);
        return;
    }

    if (lives.IsImmune(ball) && lives.collisionsEnabled) {
        Sound sound = Sound::HitUnbreakableBrick;
        // Presses stop at 1 life. A switch with 3 lives goes to 2, then to 1 and asks for
        // detonation; a further ordinary hit only gives the unbreakable sound and particles.
        if (lives.IsSwitch() && lives.health > 1) {
            recordActivity();
            effects.AddCombo();
            LoseLife(lives, effects);
            if (lives.IsSwitchActivated() && effects.DetonateSwitch()) {
                return;
            }
            sound = Sound::PressSwitch;
        }
        effects.PlaySound(sound);
        effects.ShowImmuneHitParticles();
        return;
    }

    recordActivity();
    effects.AddCombo();
    LoseLife(lives, effects);
    effects.PlaySound(fire || lives.explosive ? Sound::BrickExplode : Sound::HitBrick);
    // Reached by a switch that was not immune, for example one with 2 lives hit by a giant ball.
    // If the detonation is refused, the checks below still decide whether it survives.
    if (lives.IsSwitch() && lives.health == 1 && effects.DetonateSwitch()) {
        return;
    }
    // Remaining lives save a brick only from a plain hit: a fireball destroys a 3-life brick at
    // once, although LoseLife has left it 2.
    if (lives.health > 0 && !fire && !lives.explosive && lives.collisionsEnabled) {
        return;
    }
    effects.Destroy();
}

ColliderSidePrecise BrickColorChange::SideOfHit(const glm::vec2& center, const glm::vec2& halfSize,
                                                const glm::vec2& contact)
{
    const float cx = center.x;
    const float cy = center.y;
    const float ex = halfSize.x;
    const float ey = halfSize.y;
    // Strictly within the brick's height, the contact belongs to a left or right face; exactly at
    // the upper or lower edge it belongs to the top or bottom. With centre (0, 0) and half size
    // (2, 1), (2, 0.5) is RightCenter, (2, 0.9) is RightTop and (2, 1) is TopRight.
    if (cy - ey < contact.y && contact.y < cy + ey) {
        const bool band = cy - COLLIDER_CENTER_PORTION * ey <= contact.y && contact.y <= cy + COLLIDER_CENTER_PORTION * ey;
        const bool top = contact.y > cy;
        if (contact.x < cx) {
            return band ? ColliderSidePrecise::LeftCenter : top ? ColliderSidePrecise::LeftTop : ColliderSidePrecise::LeftBottom;
        }
        return band ? ColliderSidePrecise::RightCenter : top ? ColliderSidePrecise::RightTop : ColliderSidePrecise::RightBottom;
    }
    const bool top = contact.y > cy;
    if (cx - COLLIDER_CENTER_PORTION * ex <= contact.x && contact.x <= cx + COLLIDER_CENTER_PORTION * ex) {
        return top ? ColliderSidePrecise::TopCenter : ColliderSidePrecise::BottomCenter;
    }
    const bool left = contact.x < cx;
    if (top) {
        return left ? ColliderSidePrecise::TopLeft : ColliderSidePrecise::TopRight;
    }
    return left ? ColliderSidePrecise::BottomLeft : ColliderSidePrecise::BottomRight;
}

glm::vec3 BrickColorChange::AngleOffset(ColliderSidePrecise side, bool vertical)
{
    const float xy = ROTATION_XY;
    const float z = ROTATION_Z;
    glm::vec3 offset(0.0f);
    switch (side) {
    case ColliderSidePrecise::LeftTop: offset = {0.0f, -xy, -z}; break;
    case ColliderSidePrecise::LeftCenter: offset = {0.0f, -xy, 0.0f}; break;
    case ColliderSidePrecise::LeftBottom: offset = {0.0f, -xy, z}; break;
    case ColliderSidePrecise::RightTop: offset = {0.0f, xy, z}; break;
    case ColliderSidePrecise::RightCenter: offset = {0.0f, xy, 0.0f}; break;
    case ColliderSidePrecise::RightBottom: offset = {0.0f, xy, -z}; break;
    case ColliderSidePrecise::TopLeft: offset = {-xy, 0.0f, z}; break;
    case ColliderSidePrecise::TopCenter: offset = {-xy, 0.0f, 0.0f}; break;
    case ColliderSidePrecise::TopRight: offset = {-xy, 0.0f, -z}; break;
    case ColliderSidePrecise::BottomLeft: offset = {xy, 0.0f, -z}; break;
    case ColliderSidePrecise::BottomCenter: offset = {xy, 0.0f, 0.0f}; break;
    case ColliderSidePrecise::BottomRight: offset = {xy, 0.0f, z}; break;
    }
    if (vertical) {
        std::swap(offset.x, offset.y);
    }
    return offset;
}

float BrickColorChange::SizeFactor(float t)
{
    const float peak = SCALE_MULTIPLIER;
    // Two straight ramps meet at the peak: t = 0.25 and t = 0.75 both give 1.25. The min below
    // holds the factor at 1 when t runs past 1.
    if (t < 0.5f) {
        return 1.0f + (peak - 1.0f) * (2.0f * t);
    }
    return peak + (1.0f - peak) * std::min(1.0f, 2.0f * (t - 0.5f));
}

} // namespace kelvane
