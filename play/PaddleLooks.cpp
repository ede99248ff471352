/*
 * Animates the paddle's width, the dip after a ball hit and the glow after a ball hit, each as a
 * Sequence whose stored handle is stopped before a new one starts. An animation that takes over
 * from another begins at the value reached so far, so nothing jumps. Width changes end in
 * ApplyWidth, which keeps sprites, capsule, corners and glow in step. The dip only writes
 * m_bounceTaskPosY, while the glow and the shader animations write to the renderers' own
 * materials. Laser mode selects which pair of colours is blended.
 */
#include "play/Paddle.h"

// The paddle's shape and looks: its width, the bounce and the glow of a ball hit, its shader animations.

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/objects/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/objects/Log.h"
#include "play/BallController.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane {

// ---- width ----

float Paddle::CenterWidth() const
{
    // Without a centre piece the paddle reports the minimum width, so RestoreDefaultWidth finds
    // nothing to do.
    const GameObject* c = center.get();
    return c ? c->transform().localScale().x : CENTER_WIDTH_MINIMUM;
}

void Paddle::ChangeWidth(float change, float taskDuration)
{
    // The change counts from the width at this moment, so one that arrives during a running
    // animation replaces whatever was left of it.
    const float w = CenterWidth();
    // The part of the change that fits the limits. Were they 1 and 3, a change of +1 at width 2.5
    // would give 0.5 and run for half of taskDuration.
    const float applied = std::clamp(w + change, CENTER_WIDTH_MINIMUM, CENTER_WIDTH_MAXIMUM) - w;
    if (std::abs(applied) < MINIMUM_WIDTH_CHANGE || !isActiveAndEnabled()) {
        return;
    }
    StopSequence(m_widthSequence);
    // A change cut short by a limit takes proportionally less time.
    m_widthSequence = StartSequence(WidthTask(applied, std::abs(applied * taskDuration / change)));
}

void Paddle::RestoreDefaultWidth()
{
    const float w = CenterWidth();
    if (w == CENTER_WIDTH_MINIMUM) {
        return;
    }
    StopSequence(m_widthSequence);
    // An inactive paddle gets its width at once instead of an animation. The flag is cleared by
    // hand because a stopped WidthTask never reaches its own last line.
    if (!isActiveAndEnabled()) {
        ApplyWidth(CENTER_WIDTH_MINIMUM);
        m_widthTaskRunning = false;
        return;
    }
    m_widthSequence = StartSequence(WidthTask(CENTER_WIDTH_MINIMUM - w, DEFAULT_WIDTH_TASK_DURATION));
}

// Runs in fixed steps because the width also changes the collider. m_widthTaskRunning stays set
// until one step after the final width is applied.
Sequence Paddle::WidthTask(float change, float duration)
{
    m_widthTaskRunning = true;
    co_await NextFixedStep();
    // The tilt is levelled first, and a physics step passes before the width starts to move.
    if (enableTilting) {
        m_smoothedRotationY = 0.0f;
        if (GameObject* c = center.get()) {
            // The identity rotation; glm::quat takes w first.
            c->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        co_await NextFixedStep();
    }
    // Read after the waits, so the blend starts from the width in force now.
    const float from = CenterWidth();
    const float to = from + change;
    const float step = time().fixedDeltaTime();
    float elapsed = 0.0f;
    // With a duration of 1 s and a step of 0.25 s this applies 0, 25, 50 and 75 percent of the
    // change, and the line after the loop sets the exact end. A duration of zero skips the loop,
    // and with it the division.
    while (elapsed < duration) {
        ApplyWidth(from + (to - from) * elapsed / duration);
        elapsed += step;
        co_await NextFixedStep();
    }
    ApplyWidth(to);
    co_await NextFixedStep();
    m_widthTaskRunning = false;
}

// Everything here is derived from the values at the start plus the total growth, not from the last
// call, so repeated calls don't add up rounding errors.
void Paddle::ApplyWidth(float centerWidth)
{
    GameObject* c = center.get();
    if (!c) {
        return;
    }
    const float w = std::clamp(centerWidth, CENTER_WIDTH_MINIMUM, CENTER_WIDTH_MAXIMUM);
    glm::vec3 scale = c->transform().localScale();
    scale.x = w;
    c->transform().SetLocalScale(scale);
    // At the minimum only the corners show.
    for (SpriteRenderer* renderer : m_centerRenderers) {
        renderer->SetEnabled(w > CENTER_WIDTH_MINIMUM);
    }
    if (m_piecesContainer) {
        // The corners keep their own size whatever the centre's scale.
        m_piecesContainer->SetLocalScale({1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z});
    }
    if (m_capsule) {
        // The capsule takes the whole growth in its length; its radius, and so its round ends,
        // stay as they are.
        m_capsule->height = m_capsuleHeightAtStart + (w - m_centerWidthAtStart);
    }
    ComputeSize();
    // Each corner moves out by half the growth, which keeps the paddle centred. Growing from 1 to
    // 2 moves corners at -0.5 and 0.5 to -1 and 1.
    const float spread = (w - m_centerWidthAtStart) / 2.0f;
    if (GameObject* left = leftCorner.get()) {
        glm::vec3 p = left->transform().localPosition();
        p.x = m_leftCornerStartX - spread;
        left->transform().SetLocalPosition(p);
    }
    if (GameObject* right = rightCorner.get()) {
        glm::vec3 p = right->transform().localPosition();
        p.x = m_rightCornerStartX + spread;
        right->transform().SetLocalPosition(p);
    }
    if (m_glow) {
        // The glow under the paddle spans its width.
        glm::vec3 glowScale = m_glow->localScale();
        glowScale.x = m_cacheWidth / m_widthAtStart;
        m_glow->SetLocalScale(glowScale);
    }
    // The movement limits depend on the width, so a paddle that has just grown beside a wall has
    // its position checked again.
    if (m_body && BallController::IsInstanced()) {
        CheckPositionBoundaries();
    }
}

// ---- the bounce of a ball hit ----

void Paddle::CheckBounceTask()
{
    if (!isActiveAndEnabled() || !m_body) {
        return;
    }
    if (m_bounceState == BounceTaskState::Begin) {
        return; // a hit during the dip itself is ignored
    }
    // A hit during the way back up stops that half; m_bounceTaskPosY keeps its height, and the new
    // dip goes on from there.
    StopSequence(m_bounceSequence);
    m_bounceSequence = StartSequence(BounceTask());
}

// Both halves share BounceHalf. Idle is reached only when neither is interrupted; a replacing task
// sets Begin itself.
Sequence Paddle::BounceTask()
{
    co_await BounceHalf(BounceTaskState::Begin);
    co_await BounceHalf(BounceTaskState::Restore);
    m_bounceState = BounceTaskState::Idle;
}

Sequence Paddle::BounceHalf(BounceTaskState state)
{
    m_bounceState = state;
    co_await NextFixedStep();
    const float top = m_defaultPosition.y;
    const float bottom = top - BOUNCE_TASK_AMOUNT;
    const float to = state == BounceTaskState::Begin ? bottom : top;
    // The half resumes from the current height: the rest of the way in the rest of the time.
    const float from = m_bounceTaskPosY;
    // The share of the full dip still to travel. With an amount of 0.2, a new dip starting 0.05
    // below the top has 0.15 to go, so f is 0.75 and the half takes three quarters of
    // BOUNCE_TASK_DURATION.
    const float f = std::clamp(std::abs(to - from) / BOUNCE_TASK_AMOUNT, 0.0f, 1.0f);
    const float duration = BOUNCE_TASK_DURATION * f;
    const float step = time().fixedDeltaTime();
    // Starts one step in, since the height at zero is already in place. If there is no way left to
    // go, the duration is zero and the loop, with its division, is skipped.
    for (float elapsed = step; elapsed < duration; elapsed += step) {
        m_bounceTaskPosY = from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f);
        co_await NextFixedStep();
    }
    m_bounceTaskPosY = to;
}

} // namespace kelvane

namespace kelvane {

// ---- the glow of a ball hit ----

void Paddle::SetUpGlow()
{
    m_glowState = GlowTaskState::Idle;
    // GlowHalf takes the front of this list to find its starting level, so the glow must not run
    // while the list is empty.
    if (enableGlowTask && glowTaskShaderFloatParameters.empty()) {
        Log::Warning("[Paddle] Glow disabled: no float glow parameter");
        enableGlowTask = false;
    }
    // A glow-in at 0 writes the default value of every parameter to its material.
    ApplyGlow(0.0f, true);
}

// Reads the level back from the material, which lets GlowHalf resume without a separate progress
// field. With no renderer the default value stands in, which counts as unlit.
float Paddle::GlowFloatValue(std::size_t index) const
{
    if (index >= glowTaskShaderFloatParameters.size()) {
        return 0.0f;
    }
    const GlowFloatParameter& parameter = glowTaskShaderFloatParameters[index];
    const SpriteRenderer* renderer = RendererOf(parameter.target);
    return renderer ? renderer->ownMaterial.GetFloat(parameter.name, parameter.defaultValue) : parameter.defaultValue;
}

void Paddle::CheckGlowTask()
{
    if (!enableGlowTask || !isActiveAndEnabled()) {
        return;
    }
    // A hit during the rise changes nothing, as the light is already on its way up. A hit during
    // the fade turns it round from the level it has reached.
    switch (m_glowState) {
    case GlowTaskState::GlowIn: return;
    case GlowTaskState::Waiting:
        // Still lit: the wait starts again.
        StopSequence(m_glowSequence);
        m_glowSequence = StartSequence(GlowTask(true));
        return;
    case GlowTaskState::GlowOut:
    case GlowTaskState::Idle:
        StopSequence(m_glowSequence);
        m_glowSequence = StartSequence(GlowTask(false));
        return;
    }
}

// skipGlowIn serves a hit while fully lit: only the wait and the fade run again.
Sequence Paddle::GlowTask(bool skipGlowIn)
{
    if (!skipGlowIn) {
        co_await GlowHalf(true);
    }
    m_glowState = GlowTaskState::Waiting;
    if (glowTaskWaitGlowing > 0.0f) {
        co_await Seconds(glowTaskWaitGlowing);
    }
    co_await GlowHalf(false);
    m_glowState = GlowTaskState::Idle;
}

Sequence Paddle::GlowHalf(bool glowIn)
{
    m_glowState = glowIn ? GlowTaskState::GlowIn : GlowTaskState::GlowOut;
    // Resume from the level the first float parameter shows now.
    const GlowFloatParameter& first = glowTaskShaderFloatParameters.front();
    const float span = first.glowValue - first.defaultValue;
    // How lit the paddle is, from 0 to 1. If the first parameter has equal default and glow values
    // it can't tell, so the half runs in full for the sake of the other parameters.
    float progress = span != 0.0f ? (GlowFloatValue(0) - first.defaultValue) / span : (glowIn ? 0.0f : 1.0f);
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (glowIn) {
        // From here on progress is the share of this half still to run. At a level of 0.25 a
        // glow-in has 0.75 left and starts at a quarter of the duration; a glow-out has 0.25 left
        // and starts at three quarters. Both first apply the level already shown.
        progress = 1.0f - progress;
    }
    const float duration = glowTaskDuration;
    float t = duration - duration * progress;
    while (t < duration) {
        ApplyGlow(t / duration, glowIn);
        co_await NextFrame();
        t += time().deltaTime();
    }
    ApplyGlow(1.0f, glowIn);
}

// u is the progress of the current half, so it runs from 0 to 1 in both directions.
void Paddle::ApplyGlow(float u, bool glowIn)
{
    const float k = glowIn ? u : 1.0f - u; // 0 = default, 1 = glowing
    for (const GlowFloatParameter& parameter : glowTaskShaderFloatParameters) {
        if (SpriteRenderer* renderer = RendererOf(parameter.target)) {
            renderer->ownMaterial.SetFloat(parameter.name,
                                           parameter.defaultValue + (parameter.glowValue - parameter.defaultValue) * k);
        }
    }
    for (const GlowColorParameter& parameter : glowTaskShaderColorParameters) {
        SpriteRenderer* renderer = RendererOf(parameter.target);
        if (!renderer) {
            continue;
        }
        // The mode is looked up on each call, so a switch during a glow shows at the next frame's
        // update.
        const glm::vec4 from = m_laserMode ? parameter.laserDefaultValue : parameter.defaultValue;
        const glm::vec4 to = m_laserMode ? parameter.laserGlowValue : parameter.glowValue;
        const glm::vec4 color = from + (to - from) * k;
        renderer->ownMaterial.SetColor(parameter.name, color);
        // The tint is also held by the renderer itself, so both copies get the same colour.
        if (parameter.name == "_Color") {
            renderer->color = color;
        }
    }
}

} // namespace kelvane

namespace kelvane {

// ---- shader animations ----

float Paddle::EvaluateShaderAnimation(const ShaderAnimation& animation, float seconds)
{
    // The wave is folded before it is scaled, and the limits come last, the maximum winning if
    // they conflict. With modifier 0.5, amplitude 2 and absoluteValue, a sine of -0.5 gives 1.5,
    // which a maximum of 1 cuts to 1.
    float s = std::sin(seconds * animation.speed);
    if (animation.absoluteValue) {
        s = std::abs(s);
    }
    float v = animation.modifier + s * animation.amplitude;
    if (animation.setMinValue) {
        v = std::max(v, animation.minValue);
    }
    if (animation.setMaxValue) {
        v = std::min(v, animation.maxValue);
    }
    return v;
}

void Paddle::UpdateShaderAnimations()
{
    // Counted from the level's start, so the waves begin each level at the same phase.
    const float t = time().time() - m_levelStartTime;
    const CenterAnimationParameters& centerAnimation = centerAnimationParameters;
    if (SpriteRenderer* renderer = RendererOf(centerAnimation.target)) {
        // SetColor serves here to pass a plain vector: x follows the tilt, y the time, and z and w
        // stay as configured.
        glm::vec4 direction = centerAnimation.direction;
        direction.x = m_smoothedRotationY * centerAnimation.rotationRatio;
        direction.y = centerAnimation.amplitude * std::tan(t * centerAnimation.speed);
        // tan runs off near its poles: only finite values reach the material.
        if (std::isfinite(direction.x) && std::isfinite(direction.y)) {
            renderer->ownMaterial.SetColor(centerAnimation.attributeName, direction);
        }
    }
    for (const ShaderAnimation& animation : shaderAnimations) {
        if (SpriteRenderer* renderer = RendererOf(animation.target)) {
            const float v = EvaluateShaderAnimation(animation, t);
            if (std::isfinite(v)) {
                renderer->ownMaterial.SetFloat(animation.attributeName, v);
            }
        }
    }
    for (const ShaderColorAnimation& animation : shaderColorAnimations) {
        if (SpriteRenderer* renderer = RendererOf(animation.target)) {
            const glm::vec4 from = m_laserMode ? animation.laserFrom : animation.defaultFrom;
            const glm::vec4 to = m_laserMode ? animation.laserTo : animation.defaultTo;
            // Maps the sine from -1..1 to 0..1: the blend starts halfway, reaches `to` at 1 and
            // `from` at -1.
            renderer->ownMaterial.SetColor(animation.attributeName, from + (to - from) * (std::sin(t * animation.speed) * 0.5f + 0.5f));
        }
    }
}

} // namespace kelvane
