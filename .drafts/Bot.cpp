/*
 * Keeps a built-in player's input in the runtime's paddle input slot while the component lives. In
 * each late update the moving balls, bricks and paddle are boiled down to plain numbers in two
 * reused buffers, wrapped in a View and handed to BotInput, which does the thinking. The paddle's
 * hit count is remembered between frames, so new hits are reported first.
 */
#include "play/Bot.h"

#include "core/Brick.h"
#include "core/GameManager.h"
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
    PaddleInput::Set(runtime(), m_input);
}

void Bot::OnDestroy()
{
    // The slot is emptied only if it still holds this bot's own input; another input set since
    // then stays.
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
    // clear() keeps the capacity reserved in Start, so refilling within it allocates nothing.
    m_balls.clear();
    for (const Ball* ball : controller.activeBalls()) {
        const Rigidbody& body = *ball->GetRigidBody();
        m_balls.push_back({{body.position().x, body.position().y}, {body.velocity().x, body.velocity().y}, ball->GetRadius()});
    }
    m_targets.clear();
    for (const Ref<Brick>& ref : GameManager::instance()->GetSpawnedBricksList()) {
        const Brick* brick = ref.get();
        // An unbreakable brick still counts as a target when it is a switch.
        if (brick && !brick->IsBeingDestroyed() && (brick->isBreakable() || brick->IsSwitch())) {
            const glm::vec3 p = brick->transform().position();
            m_targets.push_back({p.x, p.y});
        }
    }
    bool aimerReady = false;
    for (const Ball* ball : paddle->attachedBalls()) {
        const Aimer* aimer = ball->aimer.get();
        // One attached ball with a visible, rotatable aimer is enough.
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
    // Several hits since the last frame still give one call.
    if (paddle->ballHits() != m_lastPaddleHits) {
        m_lastPaddleHits = paddle->ballHits();
        m_input->OnBallHitPaddle();
    }
    m_input->Think(view, time().deltaTime());
}

} // namespace kelvane
