/*
 * Shows a pulsing text under the paddle while a ball is attached to it and none has yet been
 * launched in this run. Each LateUpdate first updates the run record, then decides visibility, and
 * only when visible places the text and sets its alpha. The record is a runtime extension, not a
 * field, so it does not depend on this component.
 */
#include "ui/LaunchHint.h"

#include <cmath>

#include "foundation/ScreenController.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "play/BallController.h"
#include "play/Paddle.h"

namespace kelvane {

void LaunchHint::LateUpdate()
{
    TextRenderer* label = text.get();
    if (!label) {
        return;
    }
    RunRecord& record = runtime().Extension<RunRecord>();
    const BallController* balls = BallController::IsInstanced() ? BallController::instance() : nullptr;
    if (balls && balls->HasActiveBalls()) {
        record.launched = true;
    }
    const Paddle* paddle = balls ? balls->paddle() : nullptr;
    const bool show = !record.launched && paddle && paddle->HasAttachedBalls();
    if (label->enabled() != show) {
        label->SetEnabled(show);
    }
    if (!show) {
        return;
    }
    // Under the paddle's centre, moved in where the paddle at an edge would push the text off the screen.
    const glm::vec3 at = paddle->transform().position();
    float x = at.x;
    if (ScreenController::IsInstanced()) {
        const ScreenController& screen = *ScreenController::instance();
        const float scale = label->transform().lossyScale().x;
        // The edges come from the text's own bounds, scaled to world units. With the paddle at x =
        // 7, a centred text 4 wide at scale 1 and a limit of 7.75, right is 9 and x becomes 5.75.
        const float left = x + (label->textCenter().x - label->textSize().x * 0.5f) * scale;
        const float right = x + (label->textCenter().x + label->textSize().x * 0.5f) * scale;
        const float xMin = screen.GetScreenBoundaryXMin() + EDGE_MARGIN;
        const float xMax = screen.GetScreenBoundaryXMax() - EDGE_MARGIN;
        if (left < xMin) {
            x += xMin - left;
        } else if (right > xMax) {
            x -= right - xMax;
        }
    }
    transform().SetPosition({x, at.y - DEPTH_UNDER_PADDLE, transform().position().z});
    const float wave = 0.5f + 0.5f * std::sin(time().realtimeSinceStartup() * PULSE_SPEED);
    label->color.a = MIN_ALPHA + (1.0f - MIN_ALPHA) * wave;
}

} // namespace kelvane
