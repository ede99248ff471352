#include "ui/LaunchHint.h"

#include <cmath>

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
    const glm::vec3 at = paddle->transform().position();
    transform().SetPosition({at.x, at.y + HEIGHT_ABOVE_PADDLE, transform().position().z});
    const float wave = 0.5f + 0.5f * std::sin(time().realtimeSinceStartup() * PULSE_SPEED);
    label->color.a = MIN_ALPHA + (1.0f - MIN_ALPHA) * wave;
}

} // namespace kelvane
