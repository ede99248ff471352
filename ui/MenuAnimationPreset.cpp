/*
 * Blends menu poses, directly or through a middle pose, and fits authored off-screen poses to the
 * screen's shape once, on the first OnAwake.
 */
#include "ui/MenuAnimationPreset.h"

#include "foundation/ScreenController.h"

namespace kelvane {

MenuPose MenuPose::Lerp(const MenuPose& from, const MenuPose& to, float t)
{
    t = glm::clamp(t, 0.0f, 1.0f);
    glm::quat b = to.rotation;
    // The shorter way round: q and -q are the same turn.
    if (glm::dot(from.rotation, b) < 0.0f) {
        b = -b;
    }
    MenuPose p;
    p.rotation = glm::normalize(from.rotation * (1.0f - t) + b * t);
    p.position = from.position + (to.position - from.position) * t;
    p.scale = from.scale + (to.scale - from.scale) * t;
    return p;
}

MenuPose MenuPose::LerpThrough(const MenuPose& from, const MenuPose& via, const MenuPose& to, float startT, float t)
{
    t = glm::clamp(t, 0.0f, 1.0f);
    if (startT <= 0.0f) {
        return Lerp(via, to, t);
    }
    // With startT and t both 1 the last return would divide zero by zero, so this case ends at
    // `via` instead.
    if (startT >= 1.0f) {
        return Lerp(from, via, t);
    }
    if (t < startT) {
        return Lerp(from, via, t / startT);
    }
    // Rescales the rest of the motion to 0..1: startT 0.25 and t 0.5 give 0.25 / 0.75, a third of
    // the way from `via` to `to`.
    return Lerp(via, to, (t - startT) / (1.0f - startT));
}

void MenuAnimationPreset::Prepare(Animation& pose, float multiplier)
{
    // A multiplier of exactly 1, or of 0 and below, leaves the position as authored; 0.8 turns x =
    // 10 into 12.5.
    if (multiplier > 1.0f) {
        pose.position.y *= multiplier;
    } else if (multiplier > 0.0f && multiplier < 1.0f) {
        pose.position.x /= multiplier;
    }
    pose.rotationQuaternion = glm::normalize(glm::quat(glm::radians(pose.rotation)));
}

void MenuAnimationPreset::OnAwake()
{
    if (m_prepared) {
        return;
    }
    m_prepared = true;
    Prepare(animation, ScreenController::instance()->aspectRatioMultiplier());
}

void MenuAnimationPresetDual::OnAwake()
{
    MenuAnimationPreset::OnAwake();
    if (m_subPrepared) {
        return;
    }
    m_subPrepared = true;
    Prepare(subAnimation.animation, ScreenController::instance()->aspectRatioMultiplier());
}

} // namespace kelvane
