#pragma once
#include <algorithm>
#include <span>
#include <utility>

#include <glm/vec2.hpp>

namespace kelvane {

// What the paddle does with its input, on plain numbers (world units, seconds): input read in a frame is
// latched here and turned into movement at the next physics step. The Paddle component feeds it from the
// input system (or the bot) and moves its bodies where it says.
class PaddleMotion {
public:
    // A move shorter than this (world units) counts as none: recomputing a resting ball's offset from
    // the bodies' positions must not keep a paddle at its limit creeping by rounding errors.
    static constexpr float MOVE_EPSILON = 1e-5f;

    enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

    // A ball resting on the paddle, as the movement limits see it.
    struct RestingBall {
        float x = 0.0f;
        float radius = 0.0f;
    };
    struct Limits {
        float left = 0.0f;
        float right = 0.0f;
    };

    // How far the paddle may go: half its width and the spacer from each side boundary, less for a side
    // where a resting ball sticks out, so that a resting ball never leaves the field either.
    static Limits ComputeLimits(float leftBoundary, float rightBoundary, float width, float wallSpacer,
                                float paddleX, std::span<const RestingBall> restingBalls);
    // One step from `current` towards `target` of at most `maxStep`, never past it.
    static float StepTowards(float current, float target, float maxStep);

    // Keyboard or gamepad axis of this frame (a gamepad's already multiplied by its sensitivity).
    void AddAxis(float value);
    // The pointer (desktop mouse) of this frame in world units. `pressed` is the left button going down.
    void OnPointer(glm::vec2 world, float paddleX, float touchAreaTop, bool pressed, bool aiming);
    // The first touch of this frame in world units. One-handed mode moves the paddle by the finger's
    // travel since the touch began, times `sensitivity`; direct mode puts the paddle under the finger.
    void OnTouch(TouchPhase phase, glm::vec2 world, float paddleX, float touchAreaTop, bool aiming, bool oneHanded,
                 float sensitivity);
    // A launch asked by a button (Fire1, or the gamepad's A or X).
    void RequestLaunch() { m_launchRequested = true; }

    // This physics step's movement. `moveTo(x)` clamps to the limits, moves, and returns whether the
    // paddle moved. On a mobile device a pending touch wins over the keys; elsewhere the keys run first
    // and a pointer movement only when the keys did not move the paddle.
    template <class MoveTo>
    void FixedStep(bool mobile, bool gamepadConnected, float paddleX, float maxStep, float keyboardSpeed,
                   MoveTo&& moveTo)
    {
        if (mobile) {
            if (m_touchPending) {
                SmoothMove(paddleX, maxStep, moveTo);
            } else {
                KeyboardMove(mobile, gamepadConnected, paddleX, keyboardSpeed, moveTo);
            }
        } else if (!KeyboardMove(mobile, gamepadConnected, paddleX, keyboardSpeed, moveTo) && m_touchPending) {
            SmoothMove(paddleX, maxStep, moveTo);
        }
    }

    // True once: the launch latched since the last step.
    bool TakeLaunchRequest() { return std::exchange(m_launchRequested, false); }
    bool launchRequested() const { return m_launchRequested; }
    void ClearLaunchRequest() { m_launchRequested = false; }

    bool touchPending() const { return m_touchPending; }
    bool keyboardPending() const { return m_keyboardPending; }
    float targetX() const { return m_targetX; }
    bool hasBegunTouch() const { return m_hasBegunTouch; }
    // The last movement attempt moved the paddle; also set by the paddle when it moves.
    bool movedLastFrame() const { return m_movedLastFrame; }
    void SetMovedLastFrame(bool moved) { m_movedLastFrame = moved; }
    void Reset() { *this = PaddleMotion{}; }

private:
    template <class MoveTo>
    bool KeyboardMove(bool mobile, bool gamepadConnected, float paddleX, float keyboardSpeed, MoveTo& moveTo)
    {
        if (!m_keyboardPending || (mobile && !gamepadConnected)) {
            return false;
        }
        if (m_keyboardInput != 0.0f) {
            const float destination = paddleX + m_keyboardInput * keyboardSpeed;
            m_keyboardInput = 0.0f;
            moveTo(destination);
            return true;
        }
        m_movedLastFrame = false;
        return false;
    }

    template <class MoveTo>
    void SmoothMove(float paddleX, float maxStep, MoveTo& moveTo)
    {
        const bool moved = paddleX != m_targetX && moveTo(StepTowards(paddleX, m_targetX, maxStep));
        if (!moved) {
            // At the target or held by a limit: wait for new input.
            m_touchPending = false;
            m_movedLastFrame = false;
        }
    }

    float m_keyboardInput = 0.0f; // axis input accumulated since the last physics step
    bool m_keyboardPending = false;
    float m_targetX = 0.0f; // world x the pointer or touch asks for
    bool m_touchPending = false;
    glm::vec2 m_touchBeganWorld{0.0f};
    float m_touchBeganPaddleX = 0.0f;
    // A touch of the current gesture has begun inside the touch area. Cleared when that gesture ends, so
    // a later touch that starts above the area and slides in does not move from the old start.
    bool m_hasBegunTouch = false;
    bool m_movedLastFrame = false;
    bool m_launchRequested = false;
};

} // namespace kelvane
