/*
 * Connects game manager, brick, level layout and ball controller interfaces to the live play
 * objects. Plug puts one adapter into each service slot, and a call through a slot then reaches
 * the current ball controller, its paddle, the power-up controller or the coin code. The adapters
 * hold no state of their own: whatever they report is read at the moment of the call. Calls that
 * go through Controller() need a live BallController, while LayoutTemplates reads the template
 * library instead and so does not. A missing paddle, ball or template mostly yields a neutral
 * value or no action.
 */
#include "play/BallLinks.h"

#include <memory>

#include "core/Coin.h"
#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/physics/Rigidbody.h"
#include "play/Ball.h"
#include "play/PowerUpController.h"
#include "play/BallController.h"
#include "play/Paddle.h"
#include "play/PlayTemplates.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/TemplateLibrary.h"

#include "platform/render/MeshRenderer.h"

#include "play/TrailMesh.h"

namespace kelvane {
namespace {

// Looked up afresh on each call, so no reference outlives a controller that is replaced. It must
// not be called before a controller exists.
BallController& Controller() { return *BallController::instance(); }

// A ball from the pool at `position`, or null (logged) when the controller has no template.
Ball* TakeBall(glm::vec3 position)
{
    GameObject* ballTemplate = Controller().ballTemplate.get();
    if (!ballTemplate) {
        Log::Error("[BallController] No ball template");
        return nullptr;
    }
    PoolManager& pools = *PoolManager::instance();
    // Asking for the pool here as well as in CreatePools lets a ball be taken even if CreatePools
    // has not run.
    pools.CreatePoolIfNotExists(*ballTemplate, BallController::MAX_BALLS);
    GameObject* object = pools.GetInstance(*ballTemplate, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Null also covers an object without a Ball component, and neither of these two cases is
    // logged here. Callers must test the result.
    return object ? object->GetComponent<Ball>() : nullptr;
}

} // namespace

void BallLinks::Balls::Remove(Ball* ball) { Controller().Remove(ball, true); }
bool BallLinks::Balls::HasActiveBalls() const { return Controller().HasActiveBalls(); }
int BallLinks::Balls::SpawnedBallCount() const { return Controller().GetSpawnedBalls(); }

// Walks the spawned balls rather than only the active ones, and stops at the first match. With no
// balls the answer is false.
bool BallLinks::Balls::AnySpawnedFireball() const
{
    for (const Ball* ball : Controller().spawnedBalls()) {
        if (ball->isFireball()) {
            return true;
        }
    }
    return false;
}

bool BallLinks::Balls::AnySpawnedEnergyball() const
{
    for (const Ball* ball : Controller().spawnedBalls()) {
        if (ball->isEnergyball()) {
            return true;
        }
    }
    return false;
}

bool BallLinks::Balls::IsEnergyball(const Ball* ball) const { return ball && ball->isEnergyball(); }

// Places a new ball on the paddle. The position depends on the ball's radius, which is needed
// before a ball is taken from the pool, so it is read from the template.
void BallLinks::Balls::SpawnBallOnPaddle()
{
    ::kelvane::Paddle* paddle = Controller().paddle();
    GameObject* ballTemplate = Controller().ballTemplate.get();
    if (!paddle || !ballTemplate) {
        Log::Error("[SpawnBall] No paddle or ball template in the scene");
        return;
    }
    const Ball* prototype = ballTemplate->GetComponent<Ball>();
    const float radius = prototype ? prototype->GetDummyRadius() : ::kelvane::PlayTemplates::BALL_RADIUS;
    if (Ball* ball = TakeBall(paddle->GetBallSpawnPosition(radius))) {
        ball->Start_NewBall(*paddle);
    }
}

// Prepares the ball pool ahead of play. Unlike SpawnBallOnPaddle, a missing template is passed
// over without a log entry.
void BallLinks::Balls::CreatePools()
{
    GameObject* ballTemplate = Controller().ballTemplate.get();
    if (!ballTemplate) {
        return;
    }
    PoolManager::instance()->CreatePoolIfNotExists(*ballTemplate, BallController::MAX_BALLS);
    // This is the component on the template itself, so the ball's own pools are made without
    // taking a ball out.
    if (Ball* ball = ballTemplate->GetComponent<Ball>()) {
        ball->CreatePools();
    }
}

bool BallLinks::Balls::IsAttachedToPaddle(const Ball* ball) const
{
    // The qualified name is needed because plain Paddle would mean the nested adapter class here.
    const ::kelvane::Paddle* paddle = Controller().paddle();
    return paddle && paddle->IsBallAttached(ball);
}

float BallLinks::Balls::Radius(const Ball* ball) const { return ball ? ball->GetRadius() : 0.0f; }
float BallLinks::Balls::PositionX(const Ball* ball) const { return ball ? ball->GetRigidBody()->position().x : 0.0f; }

// Starts a second ball at the source's position with its linear and angular velocity. If no ball
// can be taken, the source is unchanged and the controller is not told.
void BallLinks::Balls::CloneMovingBall(Ball* source)
{
    if (!source) {
        return;
    }
    Rigidbody& body = *source->GetRigidBody();
    if (Ball* clone = TakeBall(body.position())) {
        clone->Start_MovingBall(body.velocity(), body.angularVelocity());
        clone->SetScale(source->GetScale(), true);
        clone->CopyMode(*source);
        clone->CopyLastNormalActivityTime(*source);
        // Reported last, when the clone already carries the source's scale, mode and activity
        // time.
        Controller().OnBallCloned(source, clone);
    }
}

// Puts a copy beside a ball resting on the paddle: a source at x = 2 with an offset of 0.5 gives a
// clone at 2.5. The clone is started from the paddle, not from a velocity, and the activity time
// is not copied.
void BallLinks::Balls::CloneAttachedBall(Ball* source, float offsetX)
{
    ::kelvane::Paddle* paddle = Controller().paddle();
    if (!source || !paddle) {
        return;
    }
    const glm::vec3 position = source->GetRigidBody()->position() + glm::vec3(offsetX, 0.0f, 0.0f);
    if (Ball* clone = TakeBall(position)) {
        clone->Start_AttachedBall(*paddle);
        clone->SetScale(source->GetScale(), false);
        clone->CopyMode(*source);
        Controller().OnBallCloned(source, clone);
    }
}

void BallLinks::Balls::TurnBallsIntoCoins() { Controller().TurnBallsToCoins(); }

bool BallLinks::Paddle::HasAttachedBall() const
{
    const ::kelvane::Paddle* paddle = Controller().paddle();
    return paddle && paddle->HasAttachedBalls();
}

float BallLinks::Paddle::CenterX() const
{
    const ::kelvane::Paddle* paddle = Controller().paddle();
    // Zero is also a valid centre, so a caller cannot tell a missing paddle from a centred one.
    return paddle ? paddle->GetPosition().x : 0.0f;
}

void BallLinks::Paddle::RemoveAllPowerUps()
{
    if (::kelvane::Paddle* paddle = Controller().paddle()) {
        paddle->RemoveAllPowerUps();
    }
}

void BallLinks::Paddle::OnGameOver()
{
    if (::kelvane::Paddle* paddle = Controller().paddle()) {
        paddle->OnGameOver();
    }
}

BrickHitBall BallLinks::BrickBalls::Describe(const Ball& ball) const
{
    // The three values are matched by position, so their order must follow BrickHitBall.
    return BrickHitBall{ball.isFireball(), ball.IsGiantBall(), ball.IsStuck()};
}

void BallLinks::BrickBalls::UpdateLastNormalActivityTime(Ball& ball) { ball.UpdateLastNormalActivityTime(); }

float BallLinks::BrickBalls::SpeedRatio() const
{
    const float ratio = Controller().GetSpeedChange();
    // A ratio of zero or less becomes 1, so callers can scale or divide by the result: 1.5 stays
    // 1.5, 0 gives 1.
    return ratio > 0.0f ? ratio : 1.0f;
}

namespace {

// Finds component T on a named template. Registering before the lookup means layout code does not
// rely on an earlier step having done it. The result belongs to the template and must not be
// deleted; it is null if the template or the component is missing.
template <class T>
const T* Prototype(const char* name)
{
    TemplateLibrary& templates = Runtime::Current().templates();
    PlayTemplates::Register(templates);
    const GameObject* prototype = templates.Get(name);
    return prototype ? prototype->GetComponent<T>() : nullptr;
}

} // namespace

float BallLinks::LayoutTemplates::PaddleTemplateHeight() const
{
    const ::kelvane::Paddle* paddle = Prototype<::kelvane::Paddle>(::kelvane::PlayTemplates::PADDLE);
    return paddle ? paddle->GetDummyHeight() : ::kelvane::PlayTemplates::PADDLE_HEIGHT;
}

float BallLinks::LayoutTemplates::BallTemplateRadius() const
{
    const Ball* ball = Prototype<Ball>(::kelvane::PlayTemplates::BALL);
    return ball ? ball->GetDummyRadius() : ::kelvane::PlayTemplates::BALL_RADIUS;
}

glm::vec3 BallLinks::LayoutTemplates::BallSpawnPosition(const glm::vec3& paddlePosition, float radius) const
{
    const ::kelvane::Paddle* paddle = Prototype<::kelvane::Paddle>(::kelvane::PlayTemplates::PADDLE);
    // The fallback rests the ball on the paddle's top edge: with a height of 0.6 and a radius of
    // 0.2 its centre would be 0.3 + 0.2 = 0.5 above the paddle's.
    return paddle ? paddle->Dummy_GetBallSpawnPosition(paddlePosition, radius)
                  : paddlePosition + glm::vec3(0.0f, ::kelvane::PlayTemplates::PADDLE_HEIGHT / 2.0f + radius, 0.0f);
}

// Follows template ball, first mode's trail, ribbon and renderer, giving null at the first missing
// link. The material is borrowed from the renderer.
const Material* BallLinks::LayoutTemplates::BallTrailMaterial() const
{
    const Ball* ball = Prototype<Ball>(::kelvane::PlayTemplates::BALL);
    const TrailMesh* trail = ball ? ball->ballModes[0].trail.ribbon.get() : nullptr;
    const MeshRenderer* renderer = trail ? trail->gameObject().GetComponent<MeshRenderer>() : nullptr;
    return renderer ? &renderer->material() : nullptr;
}

void BallLinks::LayoutPlay::SetSpeedAccelerationMultiplier(float multiplier)
{
    Controller().SetSpeedAccelerationMultiplier(multiplier);
}

void BallLinks::LayoutPlay::SetPowerUpsRestriction(LevelData::Level::PowerUpsSpawnRestriction restriction)
{
    PowerUpController::instance()->SetSpawnRestriction(restriction);
}

void BallLinks::CoinBursts::BurstFromBall(glm::vec3 position) { Coin::SpawnBallBurst(position); }

// Calling it again replaces the adapters, which loses nothing since they are stateless. The
// interface types are qualified where a nested class has the same name.
void BallLinks::Plug()
{
    ServiceSlot<BallController::CoinBursts>::Set(std::make_shared<CoinBursts>());
    ServiceSlot<::kelvane::BrickBalls>::Set(std::make_shared<BrickBalls>());
    ServiceSlot<LevelLayoutLinks::PlayTemplates>::Set(std::make_shared<LayoutTemplates>());
    ServiceSlot<LevelLayoutLinks::Play>::Set(std::make_shared<LayoutPlay>());
    ServiceSlot<GameManagerLinks::Balls>::Set(std::make_shared<Balls>());
    ServiceSlot<GameManagerLinks::Paddle>::Set(std::make_shared<Paddle>());
}

} // namespace kelvane
