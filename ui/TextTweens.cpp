/*
 * Changes a text's size, alpha, position and rotation linearly over time. Each tween writes the
 * value for the time already elapsed, then adds the frame's step and suspends, so it begins
 * exactly at its start value. Both popup tweens hand their work to one shared flight, whose fade
 * and resize run on their own clocks inside the movement. A duration of zero skips the loops, so
 * nothing is divided by it and the end value is set at once.
 */
#include "ui/TextTweens.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"

namespace kelvane {
float TextTweens::FrameStep() { return Runtime::Current().time().deltaTime(); }

void TextTweens::SetFontSize(TextRenderer& text, float size) { text.fontSize = size; }

Sequence TextTweens::LerpFontSize(Ref<TextRenderer> text, float from, float to, float duration)
{
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Fetched again after each suspension, since the text may have been destroyed between two
        // frames.
        TextRenderer* t = text.get();
        if (!t) {
            co_return;
        }
        // From 10 to 20 over 1 second in steps of 0.25 this writes 10, 12.5, 15 and 17.5; the 20
        // is set after the loop.
        t->fontSize = from + (to - from) * (elapsed / duration);
        elapsed += FrameStep();
        co_await NextFrame();
    }
    if (TextRenderer* t = text.get()) {
        t->fontSize = to;
    }
    co_await NextFrame();
}

Sequence TextTweens::LerpFontAlpha(Ref<TextRenderer> text, float from, float to, float duration)
{
    TextRenderer* start = text.get();
    if (!start) {
        co_return;
    }
    // Taken once, so a colour set by other code during the tween is overwritten on the next frame.
    const glm::vec3 rgb(start->color);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        TextRenderer* t = text.get();
        if (!t) {
            co_return;
        }
        t->color = glm::vec4(rgb, from + (to - from) * (elapsed / duration));
        elapsed += FrameStep();
        co_await NextFrame();
    }
    if (TextRenderer* t = text.get()) {
        t->color = glm::vec4(rgb, to);
    }
    co_await NextFrame();
}

Sequence TextTweens::LerpScorePopupText(Ref<TextRenderer> text, Flight flight)
{
    // With rotate false the flight does not read this identity rotation.
    return Fly(std::move(text), flight, false, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

Sequence TextTweens::LerpComboMessageText(Ref<TextRenderer> text, Flight flight, glm::quat toRotation)
{
    return Fly(std::move(text), flight, true, toRotation);
}

Sequence TextTweens::Fly(Ref<TextRenderer> text, Flight flight, bool rotate, glm::quat toRotation)
{
    TextRenderer* start = text.get();
    if (!start) {
        co_return;
    }
    // A mark below 0 or from 1 up turns the fade off; at exactly 1 the fade would divide by a zero
    // duration. With a flight of 1 second and a mark of 0.8, the fade gets the last 0.2 seconds.
    const bool fade = flight.alphaBeginT >= 0.0f && flight.alphaBeginT < 1.0f;
    const float fadeDuration = flight.duration * (1.0f - flight.alphaBeginT);
    const bool resize = !(flight.startFontSizeMultiplier == 1.0f && flight.endFontSizeMultiplier == 1.0f) &&
                        flight.sizeBeginT >= 0.0f && flight.sizeBeginT < 1.0f;
    const float resizeDuration = flight.duration * (1.0f - flight.sizeBeginT);

    const glm::vec4 color = start->color;
    const float fromAlpha = color.a;
    const float fromSize = start->fontSize * flight.startFontSizeMultiplier;
    const float toSize = start->fontSize * flight.endFontSizeMultiplier;
    const glm::vec3 fromPosition = start->transform().position();
    const glm::quat fromRotation = start->transform().rotation();
    const glm::vec3 toPosition = flight.isOffset ? fromPosition + flight.toPosition : flight.toPosition;
    // An axis that does not change is left out of the loop's writes, so other code can move the
    // text along it during the flight.
    const glm::bvec3 moves(toPosition.x != fromPosition.x, toPosition.y != fromPosition.y, toPosition.z != fromPosition.z);

    float elapsed = 0.0f;
    float sizeElapsed = 0.0f;
    float fadeElapsed = 0.0f;
    while (elapsed < flight.duration) {
        TextRenderer* t = text.get();
        if (!t) {
            co_return;
        }
        const float step = FrameStep();
        const float progress = elapsed / flight.duration;
        Transform& transform = t->transform();
        glm::vec3 position = transform.position();
        for (int axis = 0; axis < 3; ++axis) {
            if (moves[axis]) {
                position[axis] = fromPosition[axis] + (toPosition[axis] - fromPosition[axis]) * progress;
            }
        }
        transform.SetPosition(position);
        if (rotate) {
            // A linear blend of two unit quaternions is shorter than unit length, hence the
            // normalize.
            transform.SetLocalRotation(glm::normalize(glm::lerp(fromRotation, toRotation, progress)));
        }
        if (resize && progress >= flight.sizeBeginT) {
            // Counted from the first frame at or past the mark, so the resize starts at fromSize
            // even when a long frame jumps over the mark.
            t->fontSize = fromSize + (toSize - fromSize) * (sizeElapsed / resizeDuration);
            sizeElapsed += step;
        }
        if (fade && progress >= flight.alphaBeginT) {
            t->color = glm::vec4(glm::vec3(color), fromAlpha + (flight.toAlpha - fromAlpha) * (fadeElapsed / fadeDuration));
            fadeElapsed += step;
        }
        elapsed += step;
        co_await NextFrame();
    }
    if (TextRenderer* t = text.get()) {
        t->transform().SetPosition(toPosition);
        if (resize) {
            t->fontSize = toSize;
        }
        if (fade) {
            t->color = glm::vec4(glm::vec3(color), flight.toAlpha);
        }
    }
    co_await NextFrame();
}

} // namespace kelvane
