/*
 * Keeps the state the balls share: the spawned balls in start order, the moving ones among them,
 * and those being resized. Speed work goes to m_speed, which is stepped in FixedUpdate and, during
 * a timed change, advanced in Update. The speed display runs from the first launch until the
 * active list empties. A ball should leave the active list before it is despawned, or an error is
 * logged. Scale changes run as a sequence over their own list, which clones of resizing balls join
 * and despawned balls leave.
 */
#include "play/BallController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GameManagerLinks.h"
#include "foundation/EventHandler.h"
#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "play/Paddle.h"
#include "progress/SettingsManager.h"
#include "core/LevelLayout.h"
#include "foundation/ScreenController.h"

namespace kelvane {
namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Keeps the order of the remaining items, so front() of the spawned list stays the ball that
// started first.
template <class T>
bool Erase(std::vector<T*>& list, const T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

GameManagerLinks::UI& SpeedDisplay() { return ServiceSlot<GameManagerLinks::UI>::Get(); }

} // namespace

BallController::BallController()
{
    // Room for 24 pointers each; this avoids regrowth but is no limit on the number of balls.
    m_spawnedBalls.reserve(MAX_BALLS * 2);
    m_activeBalls.reserve(MAX_BALLS * 2);
    m_scaleList.reserve(MAX_BALLS * 2);
}

void BallController::Awake()
{
    ApplyDifficulty();
    if (ScreenController::IsInstanced()) {
        const ScreenController& screen = *ScreenController::instance();
        m_playArea.xMin = screen.GetScreenBoundaryXMin();
        m_playArea.xMax = screen.GetScreenBoundaryXMax();
        m_playArea.yMin = screen.GetScreenBoundaryYMin();
        m_playArea.yTop = screen.GetScreenBoundaryYMax() - LevelLayout::BOUNDARY_LINE_TOP_MARGIN;
    }
    // Must come after the screen block: the layout's line replaces the top derived from the screen
    // margin. With neither present, the defaults of PlayArea stay.
    if (LevelLayout::IsInstanced()) {
        m_playArea.yTop = LevelLayout::instance()->GetBallAreaTopBoundaryLine();
    }
}

void BallController::OnEnable() { EventHandler::OnDifficultyChange.Subscribe(this, &BallController::OnDifficultyChange); }

void BallController::OnDisable() { EventHandler::OnDifficultyChange.Unsubscribe(this, &BallController::OnDifficultyChange); }

void BallController::ApplyDifficulty()
{
    const auto difficulty = SettingsManager::instance()->difficulty();
    m_speed.ApplyDifficulty(static_cast<int>(difficulty), time().fixedDeltaTime());
}

void BallController::SetSpeedAccelerationMultiplier(float value)
{
    m_speed.SetAccelerationMultiplier(value, time().fixedDeltaTime());
}

void BallController::FixedUpdate() { m_speed.FixedStep(HasActiveBalls()); }

void BallController::Update()
{
    // The short circuit advances only a change in progress, and the display is refreshed only when
    // that step returns true.
    if (m_speed.IsChanging() && m_speed.AdvanceChange(time().deltaTime())) {
        SpeedDisplay().UpdateSpeed();
    }
}

bool BallController::SetMaximumSpeed() { return m_speed.StartChangeToMaximum(); }

bool BallController::SetMinimumSpeed() { return m_speed.StartChangeToMinimum(); }

void BallController::SetPaddle(Paddle* paddle) { m_paddle = paddle ? paddle->refAs<Paddle>() : Ref<Paddle>(); }

void BallController::OnSpawnBall(Ball* ball)
{
    // A second entry would outlive the ball, because OnDespawnBall erases just one.
    if (Contains(m_spawnedBalls, ball)) {
        Log::Error("[BallController.OnSpawnBall] Ball already in list");
        return;
    }
    m_spawnedBalls.push_back(ball);
}

void BallController::OnDespawnBall(Ball* ball)
{
    if (!Erase(m_spawnedBalls, ball)) {
        Log::Error("[BallController.OnDespawnBall] Ball not found");
    }
    if (Contains(m_activeBalls, ball)) {
        Log::Error("[BallController.OnDespawnBall] ERROR: Despawned ball found in active balls list");
    }
    // Without this the running sequence would go on resizing a ball that has left play. When the
    // last listed ball goes, the sequence ends too.
    if (IsScaling() && Erase(m_scaleList, ball) && m_scaleList.empty()) {
        StopScaling();
    }
}

void BallController::OnShootBall(Ball* ball, bool caughtByMagneticPaddle)
{
    // Read before the ball is added, so that the display starts only on the step from no moving
    // ball to one. The duplicate check returns before OnLaunch, so a repeated call does not count
    // as another launch.
    const bool wasAnyActive = HasActiveBalls();
    if (Contains(m_activeBalls, ball)) {
        Log::Error(std::string("[BallController.OnShootBall] Ball already in list. catchedByMagneticPaddle:") +
                   (caughtByMagneticPaddle ? "True" : "False"));
        return;
    }
    m_activeBalls.push_back(ball);
    m_speed.OnLaunch(caughtByMagneticPaddle);
    if (!wasAnyActive) {
        SpeedDisplay().StartUpdatingSpeed();
    }
}

// Unlike OnShootBall, this neither reports a launch to the speed model nor starts the display: a
// clone joins balls that already move.
void BallController::AddClonedActiveBall(Ball* ball)
{
    if (Contains(m_activeBalls, ball)) {
        Log::Error("[BallController.AddClonedBall] Ball already in list");
        return;
    }
    m_activeBalls.push_back(ball);
}

void BallController::Add(Ball* ball)
{
    if (Contains(m_activeBalls, ball)) {
        Log::Error("[BallController.Add] Ball already in list");
        return;
    }
    m_activeBalls.push_back(ball);
}

void BallController::Remove(Ball* ball, bool ballLost)
{
    if (!Erase(m_activeBalls, ball)) {
        Log::Info("[BallController.Remove] Error: Ball not found");
    }
    if (HasActiveBalls()) {
        return;
    }
    // Reached only when no ball moves any more. The speed model is told whether the ball was lost
    // and whether the paddle still holds one, so a magnetic catch differs from a loss.
    const Paddle* p = paddle();
    m_speed.OnLastActiveBallRemoved(ballLost, p && p->HasAttachedBalls());
    SpeedDisplay().StopUpdatingSpeed();
}

void BallController::CloneBalls(int clones)
{
    if (m_spawnedBalls.empty()) {
        return;
    }
    // The loop runs over a copy, so balls registered while cloning neither disturb it nor get
    // cloned themselves.
    const std::vector<Ball*> snapshot = m_spawnedBalls;
    for (Ball* ball : snapshot) {
        if (ball->IsSpawning()) {
            Log::Info("[CloneBalls] Skipping ball spawning.");
            continue;
        }
        GameManager::instance()->CloneBall(ball, clones);
    }
}

void BallController::ScaleSpawnedBalls(float toScale)
{
    if (m_spawnedBalls.empty()) {
        return;
    }
    // The first ball's scale stands for all of them. Growing from 1.0 to 1.5 takes 0.5 * 0.5 =
    // 0.25 seconds, shrinking back 0.5 * 1.0 = 0.5 seconds. A difference below 0.02 returns early
    // and leaves a running change alone.
    const float from = m_spawnedBalls.front()->GetScale().x;
    const float amount = std::abs(toScale - from);
    if (amount < SCALE_CHANGE_MINIMUM) {
        return;
    }
    // Has to precede the new list, since it clears m_scaleList.
    StopScaling();
    m_scaleList = m_spawnedBalls;
    const float duration =
        amount * (from < toScale ? SCALE_INCREASE_DURATION_MULTIPLIER : SCALE_DECREASE_DURATION_MULTIPLIER);
    m_scaleSequence = StartSequence(ScaleSequence(refAs<BallController>(), from, toScale, duration));
}

// Balls keep the scale they had reached; nothing is set to the target here.
void BallController::StopScaling()
{
    StopSequence(m_scaleSequence);
    m_scaleSequence = {};
    m_scaleList.clear();
}

bool BallController::IsScaling() const { return runtime().sequences().IsRunning(m_scaleSequence); }

Sequence BallController::ScaleSequence(Ref<BallController> self, float from, float to, float duration)
{
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Linear in time: from 1.0 to 2.0 over 0.5 seconds, the scale at 0.25 seconds is 1.5.
        const float s = from + (to - from) * elapsed / duration;
        for (auto it = self->m_scaleList.rbegin(); it != self->m_scaleList.rend(); ++it) {
            (*it)->SetScale(glm::vec3(s), false);
        }
        elapsed += self->time().deltaTime();
        co_await NextFrame();
    }
    // The loop ends without having set the target itself, so it is applied exactly here.
    for (auto it = self->m_scaleList.rbegin(); it != self->m_scaleList.rend(); ++it) {
        (*it)->SetScale(glm::vec3(to), false);
    }
    co_await NextFrame();
    self->m_scaleList.clear();
}

// Lets a clone made during a scale change finish it along with its source.
void BallController::OnBallCloned(Ball* source, Ball* clone)
{
    if (IsScaling() && Contains(m_scaleList, source) && !Contains(m_scaleList, clone)) {
        m_scaleList.push_back(clone);
    }
}

bool BallController::SetSpawnedBallsMode(Ball::ModeType modeType)
{
    if (m_spawnedBalls.empty()) {
        return false;
    }
    // Brick collisions are switched for the whole game, not per ball: off for Energyball, on again
    // for the other modes. With no spawned ball neither they nor any mode change.
    GameManager::instance()->EnableBricksCollisions(modeType != Ball::ModeType::Energyball);
    for (Ball* ball : m_spawnedBalls) {
        ball->SetMode(modeType);
    }
    return true;
}

// These queries ask only the first spawned ball, as scale and mode changes are applied to the
// whole list.
bool BallController::HasGiantBall() const { return !m_spawnedBalls.empty() && m_spawnedBalls.front()->IsGiantBall(); }
bool BallController::HasTinyBall() const { return !m_spawnedBalls.empty() && m_spawnedBalls.front()->IsTinyBall(); }
bool BallController::HasFireball() const { return !m_spawnedBalls.empty() && m_spawnedBalls.front()->isFireball(); }
bool BallController::HasEnergyball() const
{
    return !m_spawnedBalls.empty() && m_spawnedBalls.front()->isEnergyball();
}

void BallController::FreezeBalls()
{
    for (Ball* ball : m_activeBalls) {
        ball->Freeze();
    }
    StopScaling();
}

void BallController::TurnBallsToCoins()
{
    if (!GameManager::instance()->IsGameOver()) {
        Log::Info("[TurnBallsToCoins] cannot be called before game is over");
        return;
    }
    // A copy again, because returning balls to the pool may shrink the spawned list.
    const std::vector<Ball*> snapshot = m_spawnedBalls;
    for (Ball* ball : snapshot) {
        // Taken before the ball goes back to the pool, so the coins burst where it was.
        const glm::vec3 position = ball->GetRigidBody()->position();
        // A moving ball leaves the active list and a resting one leaves the paddle before pooling,
        // so neither keeps a pointer to a pooled ball.
        if (ball->isActive()) {
            Remove(ball, false);
        } else if (Paddle* p = paddle()) {
            p->DetachBall(ball);
        }
        ball->ReturnToPool();
        ServiceSlot<CoinBursts>::Get().BurstFromBall(position);
    }
}

} // namespace kelvane
