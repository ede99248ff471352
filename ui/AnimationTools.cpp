/*
 * Animates colours, flare brightness and transforms over time with coroutines. The public
 * functions are plain calls that turn references into Refs and hand them to a few private
 * coroutines, which copy their parameters and look each target up again before every write. They
 * share one loop: start value, a frame's wait, interpolated steps, exact end value, another wait.
 * Each coroutine overwrites what it animates every frame, so two running on the same property of
 * one target fight over it.
 */
#include "ui/AnimationTools.h"

#include "platform/objects/GameObject.h"
#include "platform/render/LensFlare.h"
#include "platform/objects/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/Time.h"

namespace kelvane {
namespace {

float FrameTime() { return Runtime::Current().time().deltaTime(); }

// Drops null pointers, so the result can be shorter than the input; take colours from the result,
// not from the original list.
template <class T>
std::vector<Ref<T>> Refs(const std::vector<T*>& items)
{
    std::vector<Ref<T>> refs;
    refs.reserve(items.size());
    for (T* item : items) {
        if (item) {
            refs.push_back(item->template refAs<T>());
        }
    }
    return refs;
}

// Pairs items and colours by index, so both lists must match in length and order. The stored r, g
// and b are written back too, which undoes a colour change made by others during the fade.
template <class T>
void SetAlphas(const std::vector<Ref<T>>& items, const std::vector<glm::vec4>& colors, float alpha)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (T* item = items[i].get()) {
            item->color = glm::vec4(glm::vec3(colors[i]), alpha);
        }
    }
}

// A destroyed item still gets an entry, white as a placeholder, so that the indices stay in step
// for SetAlphas.
template <class T>
std::vector<glm::vec4> Colors(const std::vector<Ref<T>>& items)
{
    std::vector<glm::vec4> colors;
    colors.reserve(items.size());
    for (const auto& item : items) {
        colors.push_back(item ? item->color : glm::vec4(1.0f));
    }
    return colors;
}

// Sets the pose of `object` if it still exists.
void SetPose(const Ref<GameObject>& object, const MenuPose& pose)
{
    if (GameObject* o = object.get()) {
        o->transform().SetLocalPosition(pose.position);
        o->transform().SetLocalRotation(pose.rotation);
        o->transform().SetLocalScale(pose.scale);
    }
}

} // namespace

// A channel of 0.4 becomes 0.2 at brightness -0.5 and 0.7 at 0.5. Brightness from -1 (black) to 1
// (white) keeps channels in 0..1.
void AnimationTools::ApplyColorBrightness(glm::vec4& color, float brightness)
{
    for (int c = 0; c < 3; ++c) {
        if (brightness < 0.0f) {
            color[c] *= 1.0f + brightness;
        } else {
            color[c] += (1.0f - color[c]) * brightness;
        }
    }
}

Sequence AnimationTools::FadeAlphas(std::vector<Ref<SpriteRenderer>> sprites, std::vector<Ref<TextRenderer>> texts,
                                    float from, float to, float duration)
{
    // Each keeps its own colour channels, as they were when the fade began.
    const std::vector<glm::vec4> spriteColors = Colors(sprites);
    const std::vector<glm::vec4> textColors = Colors(texts);
    SetAlphas(sprites, spriteColors, from);
    SetAlphas(texts, textColors, from);
    co_await NextFrame();
    float elapsed = 0.0f;
    // The first pass has elapsed 0 and repeats the start value. With duration 0.1 and frames of
    // 0.04 the steps are t = 0, 0.4 and 0.8, then the end value. A duration of 0 skips the loop,
    // and so the division.
    while (elapsed < duration) {
        const float alpha = from + (to - from) * (elapsed / duration);
        SetAlphas(sprites, spriteColors, alpha);
        SetAlphas(texts, textColors, alpha);
        elapsed += FrameTime();
        co_await NextFrame();
    }
    SetAlphas(sprites, spriteColors, to);
    SetAlphas(texts, textColors, to);
    co_await NextFrame();
}

Sequence AnimationTools::FadeFlare(Ref<LensFlare> flare, float from, float to, float duration)
{
    // Capturing by reference works because the parameter lives in the coroutine's frame, as long
    // as the lambda itself.
    auto apply = [&flare](float value) {
        if (LensFlare* f = flare.get()) {
            f->brightness = value;
        }
    };
    apply(from);
    co_await NextFrame();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        apply(from + (to - from) * (elapsed / duration));
        elapsed += FrameTime();
        co_await NextFrame();
    }
    apply(to);
    co_await NextFrame();
}

// The current alpha is read at this call, not when the sequence runs, so a change made in between
// is not picked up as the start.
Sequence AnimationTools::Fade(SpriteRenderer& renderer, float to, float duration)
{
    return Fade(renderer, renderer.color.a, to, duration);
}

Sequence AnimationTools::Fade(TextRenderer& text, float to, float duration) { return Fade(text, text.color.a, to, duration); }

Sequence AnimationTools::Fade(LensFlare& flare, float to, float duration) { return Fade(flare, flare.brightness, to, duration); }

Sequence AnimationTools::Fade(TextRenderer& text, float from, float to, float duration)
{
    return FadeAlphas({}, {text.refAs<TextRenderer>()}, from, to, duration);
}

Sequence AnimationTools::Fade(SpriteRenderer& renderer, float from, float to, float duration)
{
    return FadeAlphas({renderer.refAs<SpriteRenderer>()}, {}, from, to, duration);
}

Sequence AnimationTools::Fade(LensFlare& flare, float from, float to, float duration)
{
    return FadeFlare(flare.refAs<LensFlare>(), from, to, duration);
}

Sequence AnimationTools::Fade(float from, float to, float duration, const std::vector<TextRenderer*>& texts)
{
    return FadeAlphas({}, Refs(texts), from, to, duration);
}

Sequence AnimationTools::Fade(float from, float to, float duration, const std::vector<SpriteRenderer*>& renderers)
{
    return FadeAlphas(Refs(renderers), {}, from, to, duration);
}

namespace {

// In world mode the position is set anew each frame, so a moving parent does not carry the item
// along; in local mode it does.
Sequence Move(Ref<GameObject> item, glm::vec3 from, glm::vec3 to, bool world, float duration)
{
    auto apply = [&item, world](const glm::vec3& p) {
        if (GameObject* o = item.get()) {
            if (world) {
                o->transform().SetPosition(p);
            } else {
                o->transform().SetLocalPosition(p);
            }
        }
    };
    apply(from);
    co_await NextFrame();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        apply(from + (to - from) * (elapsed / duration));
        elapsed += FrameTime();
        co_await NextFrame();
    }
    apply(to);
    co_await NextFrame();
}

Sequence Scale(Ref<GameObject> item, glm::vec3 from, glm::vec3 to, float duration)
{
    auto apply = [&item](const glm::vec3& s) {
        if (GameObject* o = item.get()) {
            o->transform().SetLocalScale(s);
        }
    };
    apply(from);
    co_await NextFrame();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        apply(from + (to - from) * (elapsed / duration));
        elapsed += FrameTime();
        co_await NextFrame();
    }
    apply(to);
    co_await NextFrame();
}

} // namespace

Sequence AnimationTools::MoveTransform(float duration, Transform& item, glm::vec3 from, glm::vec3 to, bool worldPosition)
{
    return Move(item.gameObject().ref(), from, to, worldPosition, duration);
}

Sequence AnimationTools::ScaleTransform(float duration, Transform& item, glm::vec3 fromScale, glm::vec3 toScale)
{
    return Scale(item.gameObject().ref(), fromScale, toScale, duration);
}

// The target is read when the body first runs, so the item must already rest in its final pose:
// starting this during another pose animation would take the halfway pose as the goal. A missing
// item ends the sequence without waiting a frame.
Sequence AnimationTools::Pose(Ref<GameObject> item, MenuPose from, MenuPose via, bool through, float startT, float duration)
{
    GameObject* object = item.get();
    if (!object) {
        co_return;
    }
    // The target is the pose the item has now, taken before the start pose is set.
    const MenuPose target{object->transform().localPosition(), object->transform().localRotation(),
                          object->transform().localScale()};
    auto at = [&](float t) {
        return through ? MenuPose::LerpThrough(from, via, target, startT, t) : MenuPose::Lerp(from, target, t);
    };
    SetPose(item, from);
    co_await NextFrame();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        SetPose(item, at(elapsed / duration));
        elapsed += FrameTime();
        co_await NextFrame();
    }
    // Sets the stored target directly, so the item ends exactly where it was, free of
    // interpolation error.
    SetPose(item, target);
    co_await NextFrame();
}

Sequence AnimationTools::AnimateTransform(Transform& item, MenuAnimationPresetDual& preset)
{
    // OnAwake has to come before the poses are read. They are passed on by value, so the running
    // sequence does not refer to the preset.
    preset.OnAwake();
    return Pose(item.gameObject().ref(), preset.pose(), preset.subPose(), true, preset.subAnimation.startT, preset.duration);
}

Sequence AnimationTools::AnimateTransform(Transform& item, MenuAnimationPreset& preset)
{
    preset.OnAwake();
    // With through false, Pose uses neither the second pose nor the 0.5; they only fill the
    // parameters.
    return Pose(item.gameObject().ref(), preset.pose(), preset.pose(), false, 0.5f, preset.duration);
}

} // namespace kelvane
