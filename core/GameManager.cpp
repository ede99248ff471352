/*
 * Runs one level: it holds lives, score, coins and combo, and decides when the level is cleared or
 * failed. Awake builds the brick tables and plugs in the service through which bricks call back.
 * Destroyed bricks arrive in OnBrickDestroyed and lost balls in OnBallLost, and both can end in
 * SetGameOver, whose first result stands until ResurrectGame takes back a failure. Balls, paddle,
 * power-ups, UI and scene loading are reached through Link. The world and level ids live in the
 * PlaySession, so a new level is chosen by changing them and reloading the scene.
 */
#include "core/GameManager.h"

#include <algorithm>

#include "core/Brick.h"
#include "core/BrickMovementsController.h"
#include "core/GameManagerBrickWorld.h"
#include "foundation/AudioController.h"
#include "foundation/PlaySession.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Random.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Sequence.h"
#include "platform/objects/Time.h"
#include "progress/DataManager.h"
#include "progress/GPGManager.h"
#include "progress/GameIds.h"

namespace kelvane {
namespace {

using Links = GameManagerLinks;

// The run's audio controller; none (nothing plays) until the intro has made it.
AudioController* Audio() { return AudioController::IsInstanced() ? AudioController::instance() : nullptr; }

void PlayBallLost()
{
    if (AudioController* audio = Audio()) {
        audio->Play(GameSound::OnBallLost);
    }
}

} // namespace

int GameManager::CurrentWorldId() { return PlaySession::Current().currentWorldId; }
int GameManager::CurrentLevelId() { return PlaySession::Current().currentLevelId; }

void GameManager::SetCurrentLevel(int worldId, int levelId)
{
    PlaySession& session = PlaySession::Current();
    session.currentWorldId = worldId;
    session.currentLevelId = levelId;
}

// ---- creation and level start ----

void GameManager::Awake()
{
    PlaySession& session = PlaySession::Current();
    session.gameManagerExists = true;
    session.speedRate = 1;
    Time& clock = time();
    // A level starts at normal speed, whatever time scale was left behind.
    clock.SetTimeScale(1.0f);
    clock.SetTargetFrameRate(TARGET_FRAME_RATE);
    clock.SetSleepTimeout(-1);
    // Tables that were filled in before Awake are kept; the definitions are loaded only when both
    // lists are empty.
    if (brickPresets.empty() && brickColorConfiguration.empty()) {
        // Read once per run by the data manager; a manager made while the run ends reads its own.
        DataManager* data = DataManager::instance();
        BrickTables::Definitions definitions = data ? data->brickDefinitions() : BrickTables::LoadDefinitions();
        brickPresets = std::move(definitions.presets);
        brickColorConfiguration = std::move(definitions.colors);
        baseMaterials = std::move(definitions.materials);
    }
    m_brickTables.Build(brickPresets, brickColorConfiguration, baseMaterials);
    m_brickContainer = runtime().activeScene().CreateObject(LayerBricks).ref();
    // Bricks reach the play session through this manager from now on.
    ServiceSlot<BrickWorld>::Set(std::make_shared<GameManagerBrickWorld>());
}

void GameManager::OnDestroy() { PlaySession::Current().gameManagerExists = false; }

void GameManager::Update() { m_resume.Update(*this, time().deltaTime()); }

void GameManager::OnApplicationPause(bool paused)
{
    // The system may end an app in the background without a quit call, so the level is kept as
    // soon as the app pauses or loses focus.
    if (paused) {
        m_resume.KeepNow(*this);
    }
}

void GameManager::OnApplicationFocus(bool hasFocus)
{
    if (!hasFocus) {
        m_resume.KeepNow(*this);
    }
}

void GameManager::OnApplicationQuit()
{
    // On disk before the scenes go, and a failure of this last write is logged.
    m_resume.KeepNow(*this);
    LevelResume::Current().Flush();
}

// ---- play state ----

void GameManager::SetLives(int value)
{
    m_lives = value;
    Link<Links::UI>().UpdateLives();
}

void GameManager::SetScore(int value)
{
    m_score = value;
    Link<Links::UI>().UpdateScore();
}

void GameManager::SetCoins(int value)
{
    m_coins = value;
    Link<Links::UI>().UpdateCoins();
}

void GameManager::SetComboCount(int value)
{
    m_comboCount = value;
    // Only ever rises here, so setting the combo back to 0 leaves the best one untouched.
    m_maxCombo = std::max(m_maxCombo, value);
    Link<Links::UI>().UpdateCombo();
}

// m_lostLives is set when the last ball is lost, and ResurrectGame does not clear it, so a level
// finished after a continue is not perfect.
bool GameManager::IsPerfectGame() const { return !m_lostLives && EarnedStars() == MAX_STARS; }

std::string GameManager::GetCurrentLevelName() const
{
    return std::to_string(CurrentWorldId()) + "-" + std::to_string(CurrentLevelId());
}

int GameManager::GetCurrentLevelIndex() const { return PlaySession::Current().LevelIndex(); }

LevelData::Level* GameManager::GetCurrentLevelData() const
{
    DataManager* data = DataManager::instance();
    // Callers must be ready for null, which is the answer when there is no data manager.
    return data ? data->levelData().GetLevel(CurrentWorldId(), CurrentLevelId()) : nullptr;
}

// ---- bricks and points ----

void GameManager::RegisterSpawnedBrick(Brick& brick) { m_bricks.Register(brick, m_brickContainer.get()); }

void GameManager::AddBrickScore(const Brick& brick, int points)
{
    SetScore(m_score + points);
    Link<Links::UI>().ShowFloatingScore(brick, points);
}

void GameManager::OnBrickDestroyed(Brick* brick, bool hitByLaserBeam)
{
    // Removed before the check below, which would otherwise still count this brick as one that
    // keeps the level going.
    m_bricks.Remove(brick);
    if (BrickMovementsController::IsInstanced()) {
        BrickMovementsController::instance()->RemoveBrick(brick);
    }
    m_bricksDestroyed += 1;
    if (hitByLaserBeam) {
        m_bricksDestroyedByLaser += 1;
    }
    // The clear ends the method, so the invisible bricks are not looked at after the last brick
    // that mattered.
    if (!m_bricks.AnyBrickKeepsLevelGoing()) {
        SetGameOver(GameOver::LevelCleared);
        return;
    }
    // The step needs a real brick; a null one has still been counted as destroyed above.
    if (brick) {
        m_invisibleBricks.AfterBrickDestroyed(*this, *brick, m_bricks.spawned());
    }
}

void GameManager::EnableBricksCollisions(bool value) { m_bricks.EnableCollisions(value); }

// ---- explosions and switch detonation ----

void GameManager::AddBrickExplosionTask(const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    m_explosions.AddTask(*this, center, radius, explosionHit);
}

void GameManager::AddBrickExplosionImmediate(const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    m_explosions.AddImmediate(*this, center, radius, explosionHit);
}

bool GameManager::DetonateSwitch(const BrickConfiguration& configuration)
{
    return m_explosions.DetonateSwitch(m_bricks, configuration);
}

// ---- balls ----

void GameManager::OnBallLost(Ball* ball)
{
    Links::Balls& balls = Link<Links::Balls>();
    // Asked before Remove, while the ball is still among the known ones; the answer is needed
    // further down.
    const bool wasEnergyball = balls.IsEnergyball(ball);
    balls.Remove(ball);
    // After a clear the balls turn into coins; one that still falls out costs nothing and brings no new ball.
    if (IsLevelCleared()) {
        return;
    }
    // A ball still in play or waiting on the paddle keeps the turn alive: only the sound plays and
    // no life is lost.
    if (balls.HasActiveBalls() || Link<Links::Paddle>().HasAttachedBall()) {
        PlayBallLost();
        return;
    }
    m_lostLives = true;
    Link<Links::UI>().StopActiveCombo();
    SetComboCount(0);
    Link<Links::PowerUps>().StopTimers();
    // The next ball is a new one, so the bricks' collisions are switched on again when the lost
    // ball was an energyball.
    if (wasEnergyball) {
        EnableBricksCollisions(true);
    }
    Link<Links::Paddle>().RemoveAllPowerUps();
    // Lives are the spare balls. With 2 lives, two losses leave 1 and then 0, each with a new
    // ball, and the third loss fails the level.
    if (m_lives <= 0) {
        SetGameOver(GameOver::LevelFailed);
        return;
    }
    PlayBallLost();
    PlayLevelStartMusic();
    SetLives(m_lives - 1);
    SpawnBall();
}

void GameManager::SpawnBall() { StartSequence(SpawnBallSequence(refAs<GameManager>())); }

// Takes a reference by value, which the waiting sequence keeps as its own copy. The manager may be
// destroyed during the wait, so the reference is tested before anything else is touched.
Sequence GameManager::SpawnBallSequence(Ref<GameManager> self)
{
    co_await NextFixedStep();
    if (!self) {
        co_return;
    }
    Link<Links::UI>().UpdateSpeed();
    Link<Links::Balls>().SpawnBallOnPaddle();
}

void GameManager::CloneBall(Ball* sourceBall, int clones)
{
    Links::Balls& balls = Link<Links::Balls>();
    // Clones of a moving ball need no placing here; the rest of the method is for a ball held on
    // the paddle.
    if (!balls.IsAttachedToPaddle(sourceBall)) {
        for (int i = 0; i < clones; ++i) {
            balls.CloneMovingBall(sourceBall);
        }
        return;
    }
    const float radius = balls.Radius(sourceBall);
    // Towards the paddle's centre, so the clones stay on the paddle.
    const float direction = balls.PositionX(sourceBall) > Link<Links::Paddle>().CenterX() ? -1.0f : 1.0f;
    for (int i = 0; i < clones; ++i) {
        // Each clone gets its own draw between half and one full radius. With a radius of 0.4 and
        // the ball right of the paddle's centre, the offset lies between -0.4 and -0.2.
        const float offset = random().Range(radius * 0.5f, radius);
        balls.CloneAttachedBall(sourceBall, direction * offset);
    }
}

// ---- pause ----

void GameManager::OnPressPauseButton() { m_pauseClock.Toggle(*this); }

// ---- game over ----

const char* GameManager::GameOverName(GameOver state)
{
    switch (state) {
    case GameOver::None: return "None";
    case GameOver::LevelCleared: return "LevelCleared";
    case GameOver::LevelFailed: return "LevelFailed";
    }
    return "None";
}

void GameManager::SetGameOver(GameOver state)
{
    // The first result stands. Asking for the same result again is ignored silently, while a
    // different one is logged and then ignored.
    if (m_gameOver != GameOver::None) {
        if (state != m_gameOver) {
            Log::Error(std::string("Game is already over (") + GameOverName(m_gameOver) +
                       ") but it's trying to change GameOver state to " + GameOverName(state));
        }
        return;
    }
    // Set before the calls below, so one that leads back here cannot end the level a second time.
    m_gameOver = state;
    if (state == GameOver::None) {
        return;
    }
    // A cleared level stays kept until its clear is recorded (after the coins land), so a kill in
    // between still offers the level again rather than losing both.
    if (state != GameOver::LevelCleared) {
        // A failed level is no longer offered for resuming; ResurrectGame opens it again if the
        // player continues.
        m_resume.End();
    }
    if (AudioController* audio = Audio()) {
        audio->Play(GameMusic::None, true); // the music fades out to none
    }
    Link<Links::PowerUps>().FreezeTimers();
    Link<Links::Paddle>().OnGameOver();

    Links::UI& ui = Link<Links::UI>();
    if (state == GameOver::LevelCleared) {
        Links::Balls& balls = Link<Links::Balls>();
        const GameIds::Achievements& achievements = GameIds::Current().achievements;
        // Needs at least three spawned balls with a fireball among them. This is asked before the
        // balls are turned into coins below.
        if (balls.SpawnedBallCount() > 2 && balls.AnySpawnedFireball()) {
            GPGManager::instance()->UnlockAchievement(achievements.Pyromaniac);
        }
        if (balls.SpawnedBallCount() > 2 && balls.AnySpawnedEnergyball()) {
            GPGManager::instance()->UnlockAchievement(achievements.Electrifying);
        }
        balls.TurnBallsIntoCoins();
        ui.StopUpdatingSpeed();
        BrickMovementsController::instance()->Freeze(true);
        m_levelCleared.MarkCleared();
        SetComboCount(0);
        // The combo was set to 0 just before, so its visibility is read after the UI has taken in
        // that change. OnComboMessageDisappears reports to the same object later.
        m_levelCleared.Run(*this, ui.isComboVisible());
        return;
    }
    // The state stays LevelFailed while either menu is open; only ResurrectGame leads back into
    // play.
    if (ui.CanContinue()) {
        PlayBallLost();
        ui.ShowContinueMenu();
    } else {
        ui.ShowLevelFailedMenu();
    }
}

void GameManager::OnComboMessageDisappears() { m_levelCleared.OnComboMessageDisappears(*this); }

void GameManager::ResurrectGame()
{
    // A second call finds the state back at None and returns, so one continue is not counted twice
    // and brings only one ball.
    if (m_gameOver != GameOver::LevelFailed) {
        return;
    }
    // Until this is None again, SetGameOver would refuse the next result. Lives are not raised
    // here, so with none left the next loss of the last ball fails the level again.
    m_gameOver = GameOver::None;
    m_continuesUsed += 1;
    m_resume.Reopen(*this);
    PlayLevelStartMusic();
    SpawnBall();
}

// ---- navigation ----

void GameManager::PlayLevelStartMusic()
{
    if (AudioController* audio = Audio()) {
        audio->Play(GameMusic::LevelStart, false);
    }
}

void GameManager::QuitLevel()
{
    m_resume.End();
    // Put back to normal before the scene changes, so a time scale set during the level does not
    // carry over.
    time().SetTimeScale(1.0f);
    Link<Links::SceneFlow>().LoadDefaultScene();
}

void GameManager::RestartLevel()
{
    m_resume.End();
    time().SetTimeScale(1.0f);
    Link<Links::SceneFlow>().ReloadCurrentScene();
}

void GameManager::LoadNextLevel()
{
    DataManager* data = DataManager::instance();
    const auto next = data ? data->levelData().GetNextLevelID(CurrentWorldId(), CurrentLevelId()) : std::nullopt;
    if (!next) {
        // After the last level, or without a data manager, there is nowhere to go on to, so the
        // player returns to the default scene.
        QuitLevel();
        return;
    }
    // The ids must change before the reload, because the reloaded scene finds its level through
    // them.
    SetCurrentLevel(next->worldId, next->levelId);
    RestartLevel();
}

void GameManager::LoadPreviousLevel()
{
    DataManager* data = DataManager::instance();
    const auto previous =
        data ? data->levelData().GetPreviousLevelID(CurrentWorldId(), CurrentLevelId()) : std::nullopt;
    // The same way out as in LoadNextLevel, here for the first level.
    if (!previous) {
        QuitLevel();
        return;
    }
    SetCurrentLevel(previous->worldId, previous->levelId);
    RestartLevel();
}

} // namespace kelvane
