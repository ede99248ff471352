#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class TextRenderer;

// "Tap to launch" over the paddle while a ball rests on it, pulsing, until the first launch of the run: a
// first-time player learns how a level starts, and the hint never comes back once a ball has flown.
class LaunchHint : public Cloneable<LaunchHint> {
public:
    static constexpr float HEIGHT_ABOVE_PADDLE = 1.6f; // world units
    static constexpr float PULSE_SPEED = 3.0f;         // radians per second of real time
    static constexpr float MIN_ALPHA = 0.35f;

    Ref<TextRenderer> text;

    // Per run: whether a ball has been launched since the game started.
    struct RunRecord {
        bool launched = false;
    };

    void LateUpdate() override;
};

} // namespace kelvane
