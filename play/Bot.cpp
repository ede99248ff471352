/*
 * Plays the paddle automatically by installing a BotInput as the paddle's input. After each
 * frame's updates it collects the moving balls, paddle, field and, when the input is due to think,
 * the bricks, then passes this view to Think. Think gets a callback to AimAt, which finds a direct
 * or one-bounce path to a target brick using the grid built from the last brick scan.
 */
#include "play/Bot.h"

#include <algorithm>
#include <typeinfo>

#include "core/Brick.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "play/Aimer.h"
#include "play/Ball.h"
#include "play/BallController.h"
#include "play/Paddle.h"

namespace kelvane {

void Bot::Start()
{
    m_input = std::make_shared<BotInput>(style);
    m_balls.reserve(BallController::MAX_BALLS * 2);
    m_targets.reserve(256);
    m_targetBox.reserve(256);
    m_boxes.reserve(256);
    PaddleInput::Set(runtime(), m_input);
}

void Bot::OnDestroy()
{
    // Clears the input only if it is still this bot's, so one installed later by something else
    // stays in place.
    if (m_input && &PaddleInput::Of(runtime()) == m_input.get()) {
        PaddleInput::Set(runtime(), nullptr);
    }
}

void Bot::LateUpdate()
{
    BallController& controller = *BallController::instance();
    const Paddle* paddle = controller.paddle();
    if (!paddle || !m_input) {
        return;
    }
    m_balls.clear();
    for (const Ball* ball : controller.activeBalls()) {
        const Rigidbody& body = *ball->GetRigidBody();
        m_balls.push_back({{body.position().x, body.position().y}, {body.velocity().x, body.velocity().y}, ball->GetRadius()});
    }
    // The brick scan runs only on thinking frames; on others the targets and grid of the last scan
    // remain.
    if (m_input->ThinksThisFrame()) {
        GatherBricks();
    }
    bool aimerReady = false;
    for (const Ball* ball : paddle->attachedBalls()) {
        const Aimer* aimer = ball->aimer.get();
        aimerReady = aimerReady || (aimer && aimer->IsVisible() && aimer->swing().canRotate());
    }
    const BallController::PlayArea& area = controller.playArea();
    const glm::vec3 p = paddle->GetPosition();
    BotInput::View view;
    view.movingBalls = m_balls;
    view.paddle = {p.x, p.y, paddle->GetWidth(), paddle->GetHeight()};
    view.field = {area.xMin, area.xMax};
    view.targets = m_targets;
    view.aimerReady = aimerReady;
    // Compares hit counts, so several hits since the last frame give a single notification, sent
    // before Think.
    if (paddle->ballHits() != m_lastPaddleHits) {
        m_lastPaddleHits = paddle->ballHits();
        m_input->OnBallHitPaddle();
    }
    // The first moving ball's radius serves for all paths; with none moving it is 0.
    const float radius = m_balls.empty() ? 0.0f : m_balls.front().radius;
    // The callback refers to this bot and to the local area reference, and its index counts into
    // m_targets.
    m_input->Think(view, time().deltaTime(), [this, radius, &area](glm::vec2 from, std::size_t i) {
        return AimAt(from, i, radius, area);
    });
}

namespace {

// The brick's first collider (GetComponentInChildren<Collider> of an active object), found at once for
// the bricks' own layout, a box collider first on the brick.
const Collider* BrickCollider(const GameObject& brick)
{
    const auto& components = brick.components();
    // Requires the exact type, which makes the cast below valid; a type derived from BoxCollider
    // takes the general search.
    if (!components.empty() && typeid(*components.front()) == typeid(BoxCollider) && !components.front()->isDestroyed()) {
        return static_cast<const BoxCollider*>(components.front().get());
    }
    return brick.GetComponentInChildren<Collider>();
}

} // namespace

// Rebuilds three lists together. m_boxes holds every usable brick as an obstacle, even an
// unbreakable one, while m_targets and m_targetBox run in parallel and cover only bricks worth
// hitting.
void Bot::GatherBricks()
{
    m_targets.clear();
    m_targetBox.clear();
    m_boxes.clear();
    for (const Ref<Brick>& ref : GameManager::instance()->GetSpawnedBricksList()) {
        const Brick* brick = ref.get();
        if (!brick || brick->IsBeingDestroyed() || !brick->gameObject().activeInHierarchy()) {
            continue;
        }
        const Collider* collider = BrickCollider(brick->gameObject());
        if (!collider) {
            continue;
        }
        const Bounds bounds = collider->bounds();
        m_boxes.push_back({{bounds.min().x, bounds.min().y}, {bounds.max().x, bounds.max().y}});
        // A pressed switch waits for the others of its kind: no use hitting it again.
        if (brick->isBreakable() || (brick->IsSwitch() && !brick->IsSwitchActivated())) {
            m_targets.push_back({bounds.center.x, bounds.center.y});
            // Records the index of the box just added, linking the target to its own obstacle.
            m_targetBox.push_back(m_boxes.size() - 1);
        }
    }
    m_grid.Build(m_boxes);
}

// Returns the point to aim at, which for a bank shot lies outside the field, or nothing if no path
// is clear.
std::optional<glm::vec2> Bot::AimAt(glm::vec2 from, std::size_t target, float radius,
                                    const BallController::PlayArea& area) const
{
    const glm::vec2 to = m_targets[target];
    const std::size_t box = m_targetBox[target];
    if (m_grid.PathClear(from, to, radius, box)) {
        return to;
    }
    // A bank shot off a side wall or the top: aim at the target's mirror image beyond the line the
    // ball's centre turns at, if both legs are clear.
    const float left = area.xMin + radius;
    const float right = area.xMax - radius;
    const float top = area.yTop - radius;
    // With left = -4, a target at x = 1 has its image at 2 * -4 - 1 = -9. A ball sent straight at
    // the image reflects at the line and reaches the target.
    const glm::vec2 mirrors[] = {{2.0f * left - to.x, to.y}, {2.0f * right - to.x, to.y}, {to.x, 2.0f * top - to.y}};
    for (int m = 0; m < 3; ++m) {
        const glm::vec2 image = mirrors[m];
        const glm::vec2 d = image - from;
        // The fraction of the way to the image at which the line is met: from x = 0 towards -9
        // with the line at -4, t = 4/9.
        const float t = m < 2 ? ((m == 0 ? left : right) - from.x) / d.x : (top - from.y) / d.y;
        // Written as a negation so that a NaN from a zero difference is rejected too, as are lines
        // behind the start or beyond the image.
        if (!(t > 0.0f && t < 1.0f)) {
            continue;
        }
        const glm::vec2 bounce = from + d * t;
        // The first leg passes m_boxes.size(), an index that matches no box, while the second
        // names the target's own box. The first clear bank wins, in the order left, right, top.
        if (m_grid.PathClear(from, bounce, radius, m_boxes.size()) && m_grid.PathClear(bounce, to, radius, box)) {
            return image;
        }
    }
    return std::nullopt;
}

} // namespace kelvane
