#include "core/GameManager.h"

#include <algorithm>

#include "core/Brick.h"
#include "core/GameManagerBrickWorld.h"
#include "foundation/PlaySession.h"
#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/PhysicsWorld.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "progress/SettingsManager.h"

namespace kelvane {
namespace {

using Links = GameManagerLinks;

template <class T>
T& Link()
{
    return ServiceSlot<T>::Get();
}

// The run-wide part of the game manager beside the play session: whether the first level start of the
// run has checked the catalogue's rows.
struct CatalogueCheckState {
    bool checkedBricksIntegrity = false;
};

CatalogueCheckState& CatalogueCheck() { return Runtime::Current().Extension<CatalogueCheckState>(); }

SettingsManager::Difficulty CurrentDifficulty() { return SettingsManager::instance()->difficulty(); }

} // namespace

int GameManager::CurrentWorldId() { return PlaySession::Current().currentWorldId; }
int GameManager::CurrentLevelId() { return PlaySession::Current().currentLevelId; }
bool GameManager::CheckedBricksIntegrity() { return CatalogueCheck().checkedBricksIntegrity; }

void GameManager::SetCurrentLevel(int worldId, int levelId)
{
    PlaySession& session = PlaySession::Current();
    session.currentWorldId = worldId;
    session.currentLevelId = levelId;
}

// ---- creation and level start ----

void GameManager::Awake()
{
    PlaySession::Current().gameManagerExists = true;
    Time& clock = time();
    clock.SetTimeScale(1.0f);
    clock.SetTargetFrameRate(TARGET_FRAME_RATE);
    clock.SetSleepTimeout(-1);
    if (brickPresets.empty() && brickColorConfiguration.empty()) {
        BrickTables::Definitions definitions = BrickTables::LoadDefinitions();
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

void GameManager::Start()
{
    if (Link<Links::Progress>().IsExtraLifePurchased()) {
        m_lives += 1;
    }
    LevelData::Level* level = GetCurrentLevelData();
    if (!level) {
        Log::Error("[GameManager] Level " + GetCurrentLevelName() + " not found in the catalogue");
    }

    m_explosiveBricksAmountInThisLevel = 0;
    if (const BrickPreset* explosive = m_brickTables.GetBrickPreset(BrickPreset::EXPLOSIVE)) {
        m_explosiveBricksAmountInThisLevel = level ? level->GetNumberOfBricksWithPreset(explosive, m_brickTables) : 0;
    } else {
        Log::Error("[GetExplosiveBricksAmountInThisLevel] Explosive preset not found");
    }

    Links::Layout& layout = Link<Links::Layout>();
    layout.SetAnimationCamerasActive(true);
    Links::UI& ui = Link<Links::UI>();
    ui.UpdateAll();
    ui.UpdateLevel(CurrentWorldId(), CurrentLevelId());
    SettingsManager::instance()->GetReady();
    Link<Links::SceneFlow>().GetSceneServicesReady();
    ui.HideHUD();
    layout.StartTexturePreload();
    Link<Links::Balls>().CreatePools();
    layout.CreatePools(level);

    if (!CatalogueCheck().checkedBricksIntegrity) {
        Link<Links::Progress>().levelData().CheckIntegrity_OnGameStarted(
            [&layout](int columns, const LevelData::Level& l) { return layout.GetMaxBrickRows(columns, l); });
        CatalogueCheck().checkedBricksIntegrity = true;
    }

    Ref<GameManager> self = refAs<GameManager>();
    layout.BuildLevel(level, [self] {
        if (GameManager* manager = self.get()) {
            manager->OnSpawnAnimationFinished();
        }
    });
}

void GameManager::OnSpawnAnimationFinished()
{
    SpawnBall();
    m_isGameStarted = true;
    Link<Links::BrickMovements>().Start();
    Link<Links::Analytics>().LevelStart(GetCurrentLevelIndex(), CurrentWorldId(), CurrentLevelId(),
                                        static_cast<int>(CurrentDifficulty()));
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
    m_maxCombo = std::max(m_maxCombo, value);
    Link<Links::UI>().UpdateCombo();
}

bool GameManager::IsPerfectGame() const { return !m_lostLives && Link<Links::UI>().GetStars() == MAX_STARS; }

std::string GameManager::GetCurrentLevelName() const
{
    return std::to_string(CurrentWorldId()) + "-" + std::to_string(CurrentLevelId());
}

int GameManager::GetCurrentLevelIndex() const { return (CurrentWorldId() - 1) * LEVELS_PER_WORLD + CurrentLevelId(); }

LevelData::Level* GameManager::GetCurrentLevelData() const
{
    return Link<Links::Progress>().levelData().GetLevel(CurrentWorldId(), CurrentLevelId());
}

bool GameManager::GetPaddleType(const GameObject* object, int& type) const
{
    const int found = Link<Links::Paddle>().PaddleTypeOf(object);
    if (found == 0) {
        return false;
    }
    type = found;
    return true;
}

// ---- bricks and points ----

void GameManager::RegisterSpawnedBrick(Brick& brick)
{
    m_spawnedBricks.push_back(brick.refAs<Brick>());
    if (brick.isBreakable()) {
        m_totalBricksBaseScorePoints += brick.GetBaseScorePoints();
    }
    if (brick.IsExplosive()) {
        m_totalExplosiveBricksSpawned += 1;
    }
    const float scale = brick.GetDefaultScale();
    if (m_spawnedBricks.size() == 1) {
        m_smallestBrickScale = scale;
        m_largestBrickScale = scale;
    } else {
        m_smallestBrickScale = std::min(m_smallestBrickScale, scale);
        m_largestBrickScale = std::max(m_largestBrickScale, scale);
    }
    if (GameObject* container = m_brickContainer.get()) {
        brick.transform().SetParent(&container->transform(), true);
    }
}

int GameManager::GetBrickScorePoints(int basePoints) const
{
    const int multiplier = m_comboCount >= 2 ? m_comboCount : 1;
    return basePoints * Link<Links::UI>().speedRate() * multiplier;
}

void GameManager::AddBrickScore(const Brick& brick, int points)
{
    SetScore(m_score + points);
    Link<Links::UI>().ShowFloatingScore(brick, points);
}

void GameManager::OnBrickDestroyed(Brick* brick, bool hitByLaserBeam)
{
    auto it = std::find_if(m_spawnedBricks.begin(), m_spawnedBricks.end(),
                           [brick](const Ref<Brick>& spawned) { return spawned.rawTarget() == brick; });
    if (it != m_spawnedBricks.end()) {
        m_spawnedBricks.erase(it);
    } else {
        Log::Error("[OnBrickDestroyed] Error: Brick not found in m_spawnedBricks");
    }
    Link<Links::BrickMovements>().Remove(brick);
    m_bricksDestroyed += 1;
    if (hitByLaserBeam) {
        m_bricksDestroyedByLaser += 1;
    }
    // Unbreakable bricks never keep a level going; switches do.
    const bool anyLeft = std::any_of(m_spawnedBricks.begin(), m_spawnedBricks.end(), [](const Ref<Brick>& spawned) {
        const Brick* b = spawned.get();
        // A brick still being destroyed counts: its own points are added only after the bricks its
        // explosion took, so the level clears at its turn, with every point in the result.
        return b && (b->isBreakable() || b->IsSwitch());
    });
    if (!anyLeft) {
        SetGameOver(GameOver::LevelCleared);
    }
}

void GameManager::EnableBricksCollisions(bool value)
{
    for (const Ref<Brick>& spawned : m_spawnedBricks) {
        if (Brick* brick = spawned.get()) {
            brick->EnableCollision(value);
        }
    }
}

// ---- explosions and switch detonation ----

namespace {
void EnterPoolsHighSpeedMode()
{
    if (PoolManager::IsInstanced()) {
        PoolManager::instance()->SetHighSpeedMode();
    }
}
} // namespace

void GameManager::AddBrickExplosionTask(const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    EnterPoolsHighSpeedMode();
    m_pendingBrickExplosions += 1;
    StartSequence(DelayedBrickExplosion(refAs<GameManager>(), center, radius, explosionHit));
}

void GameManager::AddBrickExplosionImmediate(const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    EnterPoolsHighSpeedMode();
    Explode(center, radius, explosionHit);
}

Sequence GameManager::DelayedBrickExplosion(Ref<GameManager> self, glm::vec3 center, float radius,
                                            ExplosionHit explosionHit)
{
    co_await Seconds(BRICK_EXPLOSION_DELAY);
    GameManager* manager = self.get();
    if (!manager) {
        co_return;
    }
    manager->m_pendingBrickExplosions -= 1;
    if (!manager->IsGameOver()) {
        manager->Explode(center, radius, explosionHit);
    }
}

void GameManager::Explode(const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    // Bricks are gathered before any is hit: a destroyed brick leaves the physics world and may set off
    // an immediate explosion of its own.
    std::vector<Ref<Brick>> hit;
    for (Collider* collider : PhysicsWorld::Of(runtime()).OverlapSphere(center, radius)) {
        GameObject& object = collider->gameObject();
        if (!object.CompareTag(Brick::TAG)) {
            continue;
        }
        Brick* brick = object.GetComponent<Brick>();
        if (brick && !brick->IsBeingDestroyed() && !brick->IsImmuneToExplosions()) {
            hit.push_back(brick->refAs<Brick>());
        }
    }
    bool explosiveHit = false;
    for (const Ref<Brick>& ref : hit) {
        Brick* brick = ref.get();
        if (!brick || brick->IsBeingDestroyed()) {
            continue;
        }
        explosiveHit = explosiveHit || brick->IsExplosive();
        brick->OnHitByExplosion(center, explosionHit);
    }
    if (explosiveHit) {
        Link<Links::Audio>().PlayBrickExplode();
    }
}

bool GameManager::DetonateSwitch(const BrickConfiguration& configuration)
{
    std::vector<Ref<Brick>> switches;
    for (const Ref<Brick>& spawned : m_spawnedBricks) {
        Brick* brick = spawned.get();
        if (!brick || brick->IsBeingDestroyed() || !brick->GetConfiguration() ||
            !brick->GetConfiguration()->IsEqual(configuration)) {
            continue;
        }
        if (!brick->IsSwitchActivated()) {
            return false;
        }
        switches.push_back(spawned);
    }
    if (switches.empty()) {
        return false;
    }
    // Destroying a switch takes it out of m_spawnedBricks, hence the copy.
    for (const Ref<Brick>& ref : switches) {
        Brick* brick = ref.get();
        if (brick && !brick->IsBeingDestroyed()) {
            brick->OnHitByExplosion(brick->transform().position(), ExplosionHit::ActivatedAllBrickSwitches);
        }
    }
    Links::Audio& audio = Link<Links::Audio>();
    audio.PlayDetonateSwitch();
    audio.PlayBrickExplode();
    Link<Links::Camera>().ShakeCamera();
    m_switchDetonationExecuted = true;
    return true;
}

// ---- balls ----

void GameManager::OnBallLost(Ball* ball)
{
    Links::Balls& balls = Link<Links::Balls>();
    const bool wasEnergyball = balls.IsEnergyball(ball);
    balls.Remove(ball);
    // After a clear the balls turn into coins; one that still falls out costs nothing and brings no new ball.
    if (IsLevelCleared()) {
        return;
    }
    Links::Audio& audio = Link<Links::Audio>();
    if (balls.HasActiveBalls() || Link<Links::Paddle>().HasAttachedBall()) {
        audio.PlayBallLost();
        return;
    }
    m_lostLives = true;
    Link<Links::UI>().StopActiveCombo();
    SetComboCount(0);
    Link<Links::PowerUps>().StopTimers();
    if (wasEnergyball) {
        EnableBricksCollisions(true);
    }
    Link<Links::Paddle>().RemoveAllPowerUps();
    if (m_lives <= 0) {
        SetGameOver(GameOver::LevelFailed);
        return;
    }
    audio.PlayBallLost();
    PlayLevelStartMusic();
    SetLives(m_lives - 1);
    SpawnBall();
}

void GameManager::SpawnBall() { StartSequence(SpawnBallSequence(refAs<GameManager>())); }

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
        const float offset = random().Range(radius * 0.5f, radius);
        balls.CloneAttachedBall(sourceBall, direction * offset);
    }
}

// ---- pause ----

void GameManager::OnPressPauseButton()
{
    m_isGamePaused = !m_isGamePaused;
    if (m_restoreTimeScale) {
        StopSequence(m_restoreTimeScale);
        m_restoreTimeScale = {};
    }
    Time& clock = time();
    if (m_isGamePaused) {
        clock.SetSleepTimeout(SLEEP_TIMEOUT_WHEN_PAUSED);
        clock.SetTimeScale(0.0f);
        Link<Links::Audio>().OnGamePause();
        return;
    }
    clock.SetSleepTimeout(-1);
    Link<Links::Audio>().OnGameResume();
    const bool restore = Link<Links::Balls>().HasActiveBalls() &&
                         m_timesPaused < TIMES_PAUSED_UNTIL_RESTORE_TIMESCALE_DISABLED;
    m_timesPaused += 1;
    if (restore) {
        m_restoreTimeScale = StartSequence(RestoreTimeScale(refAs<GameManager>()));
    } else {
        clock.SetTimeScale(1.0f);
    }
}

// Resume n restores over 1.5 - 0.1 n seconds of real time; the duration is read afresh every frame.
Sequence GameManager::RestoreTimeScale(Ref<GameManager> self)
{
    float elapsed = 0.0f;
    while (GameManager* manager = self.get()) {
        const float duration =
            manager->m_timesPaused < TIMES_PAUSED_UNTIL_RESTORE_TIMESCALE_DISABLED
                ? UNPAUSE_RESTORE_TIMESCALE_DURATION - UNPAUSE_RESTORE_TIMESCALE_STEP * static_cast<float>(manager->m_timesPaused)
                : 0.0f;
        Time& clock = manager->time();
        if (elapsed >= duration) {
            clock.SetTimeScale(1.0f);
            manager->m_restoreTimeScale = {};
            co_return;
        }
        clock.SetTimeScale(elapsed / duration);
        co_await NextFrame();
        elapsed += clock.unscaledDeltaTime();
    }
}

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
    if (m_gameOver != GameOver::None) {
        if (state != m_gameOver) {
            Log::Error(std::string("Game is already over (") + GameOverName(m_gameOver) +
                       ") but it's trying to change GameOver state to " + GameOverName(state));
        }
        return;
    }
    m_gameOver = state;
    if (state == GameOver::None) {
        return;
    }
    Link<Links::Audio>().StopMusic();
    Link<Links::PowerUps>().FreezeTimers();

    Links::UI& ui = Link<Links::UI>();
    if (state == GameOver::LevelCleared) {
        Links::Balls& balls = Link<Links::Balls>();
        Links::GameServices& services = Link<Links::GameServices>();
        if (balls.SpawnedBallCount() > 2 && balls.AnySpawnedFireball()) {
            services.UnlockAchievement(Links::GameServices::Achievement::Pyromaniac);
        }
        if (balls.SpawnedBallCount() > 2 && balls.AnySpawnedEnergyball()) {
            services.UnlockAchievement(Links::GameServices::Achievement::Electrifying);
        }
        balls.TurnBallsIntoCoins();
        ui.StopUpdatingSpeed();
        Link<Links::BrickMovements>().Freeze();
        m_levelClearedWaiting = true;
        SetComboCount(0);
        if (!ui.isComboVisible()) {
            StartLevelCleared();
        } else {
            m_levelClearedWaitingForComboMessage = true;
            StartSequence(ComboMessageWatchdog(refAs<GameManager>()));
        }
        return;
    }
    if (ui.CanContinue()) {
        Link<Links::Audio>().PlayBallLost();
        ui.ShowContinueMenu();
    } else {
        ui.ShowLevelFailedMenu();
    }
}

void GameManager::OnComboMessageDisappears()
{
    if (m_levelClearedWaitingForComboMessage) {
        m_levelClearedWaitingForComboMessage = false;
        StartLevelCleared();
    }
}

Sequence GameManager::ComboMessageWatchdog(Ref<GameManager> self)
{
    co_await Seconds(LEVEL_CLEARED_COMBO_MESSAGE_TIMEOUT);
    GameManager* manager = self.get();
    if (manager && manager->m_levelClearedWaitingForComboMessage) {
        Log::Warning("[OnLevelCleared] Combo messages still shown 3 s after the clear; saving the result anyway");
        manager->m_levelClearedWaitingForComboMessage = false;
        manager->StartLevelCleared();
    }
}

void GameManager::StartLevelCleared() { StartSequence(LevelClearedSequence(refAs<GameManager>())); }

Sequence GameManager::LevelClearedSequence(Ref<GameManager> self)
{
    float waited = 0.0f; // seconds of game time
    while (Link<Links::Coins>().HasCoinsInFlight()) {
        if (waited >= LEVEL_CLEARED_COIN_WAIT_TIMEOUT) {
            Log::Error("[OnLevelCleared] Coin wait timed out!");
            break;
        }
        co_await NextFrame();
        GameManager* manager = self.get();
        if (!manager) {
            co_return;
        }
        waited += manager->time().deltaTime();
    }
    GameManager* manager = self.get();
    if (!manager) {
        co_return;
    }
    manager->m_levelClearedWaiting = false;

    Links::Progress& progress = Link<Links::Progress>();
    Links::UI& ui = Link<Links::UI>();
    const int stars = ui.GetStars();
    const bool perfect = manager->IsPerfectGame();
    const Links::Progress::ClearResult result =
        progress.RecordLevelCleared({CurrentWorldId(), CurrentLevelId(), stars, manager->m_score, manager->m_maxCombo,
                                     perfect, manager->m_coins, manager->m_bricksDestroyed});
    Link<Links::Analytics>().LevelComplete(manager->GetCurrentLevelIndex(), CurrentWorldId(), CurrentLevelId(),
                                           static_cast<int>(CurrentDifficulty()), stars, perfect);
    ui.ShowLevelClearedMenu(result.isHighscore, result.previousHighscore);
    Link<Links::GameServices>().ReportAllProgress({manager->m_maxCombo, manager->m_bricksDestroyedByLaser,
                                                   manager->m_coinsSpawned, manager->GetCoinsNotPickedUp()});
}

void GameManager::ResurrectGame()
{
    if (m_gameOver != GameOver::LevelFailed) {
        return;
    }
    m_gameOver = GameOver::None;
    PlayLevelStartMusic();
    SpawnBall();
}

// ---- navigation ----

void GameManager::PlayLevelStartMusic() { Link<Links::Audio>().PlayLevelStartMusic(); }

void GameManager::QuitLevel()
{
    time().SetTimeScale(1.0f);
    Link<Links::SceneFlow>().LoadDefaultScene();
}

void GameManager::RestartLevel()
{
    time().SetTimeScale(1.0f);
    Link<Links::SceneFlow>().ReloadCurrentScene();
}

void GameManager::LoadNextLevel()
{
    const auto next = Link<Links::Progress>().levelData().GetNextLevelID(CurrentWorldId(), CurrentLevelId());
    if (!next) {
        QuitLevel();
        return;
    }
    SetCurrentLevel(next->worldId, next->levelId);
    RestartLevel();
}

void GameManager::LoadPreviousLevel()
{
    const auto previous = Link<Links::Progress>().levelData().GetPreviousLevelID(CurrentWorldId(), CurrentLevelId());
    if (!previous) {
        QuitLevel();
        return;
    }
    SetCurrentLevel(previous->worldId, previous->levelId);
    RestartLevel();
}

} // namespace kelvane
