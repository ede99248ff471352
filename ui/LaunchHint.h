#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class TextRenderer;

// "Tap to launch" at the paddle while a ball rests on it, pulsing, until the first launch of the run: a
// first-time player learns how a level starts, and the hint never comes back once a ball has flown. It sits
// just under the paddle, the one place nothing of the level is ever drawn: above it the aimer sweeps and
// the lowest bricks may come down to the ball.
class LaunchHint : public Cloneable<LaunchHint> {
public:
    static constexpr float DEPTH_UNDER_PADDLE = 0.95f; // world units from the paddle's centre to the text's
    static constexpr float PULSE_SPEED = 3.0f;         // radians per second of real time
    static constexpr float MIN_ALPHA = 0.35f;
    static constexpr float EDGE_MARGIN = 0.25f; // world units kept between the text and a screen edge

    Ref<TextRenderer> text;

    // Per run: whether a ball has been launched since the game started.
    struct RunRecord {
        bool launched = false;
    };

    void LateUpdate() override;
};

} // namespace kelvane
