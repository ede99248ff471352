#include "play/Bot.h"

#include "core/Brick.h"
#include "core/GameManager.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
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
    m_targets.clear();
    m_targetBox.clear();
    m_boxes.clear();
    for (const Ref<Brick>& ref : GameManager::instance()->GetSpawnedBricksList()) {
        const Brick* brick = ref.get();
        if (!brick || brick->IsBeingDestroyed() || !brick->gameObject().activeInHierarchy()) {
            continue;
        }
        const Collider* collider = brick->gameObject().GetComponentInChildren<Collider>();
        if (!collider) {
            continue;
        }
        const Bounds bounds = collider->bounds();
        m_boxes.push_back({{bounds.min().x, bounds.min().y}, {bounds.max().x, bounds.max().y}});
        if (brick->isBreakable() || brick->IsSwitch()) {
            m_targets.push_back({bounds.center.x, bounds.center.y});
            m_targetBox.push_back(m_boxes.size() - 1);
        }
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
    if (paddle->ballHits() != m_lastPaddleHits) {
        m_lastPaddleHits = paddle->ballHits();
        m_input->OnBallHitPaddle();
    }
    const float radius = m_balls.empty() ? 0.0f : m_balls.front().radius;
    m_input->Think(view, time().deltaTime(), [this, radius](glm::vec2 from, std::size_t target) {
        return BotPilot::PathClear(from, m_targets[target], radius, m_boxes, m_targetBox[target]);
    });
}

} // namespace kelvane
