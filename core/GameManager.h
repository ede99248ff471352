#pragma once
#include <optional>
#include <string>
#include <vector>

#include "progress/BrickPreset.h"
#include "progress/BrickTables.h"
#include "core/BrickExplosions.h"
#include "core/BrickRegistry.h"
#include "core/BrickWorld.h"
#include "core/GameManagerLinks.h"
#include "core/InvisibleBricksPulse.h"
#include "core/LevelClearedSequence.h"
#include "core/LevelResumeKeeper.h"
#include "core/PauseClock.h"
#include "core/ThreeStarRule.h"
#include "progress/LevelData.h"
#include "foundation/PlaySession.h"
#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class Ball;
class Brick;

// The play of one level, one instance per play scene: which level is played, spare lives, score, coins
// picked up, the combo, pause with the gentle restart of time, the game-over state, the level-cleared
// sequence that saves the result, the continue after a failure, and the way to the next, previous or
// same level. It also keeps the spawned bricks and the brick presets and colours.
//
// The level to play is chosen before the play scene loads, with SetCurrentLevel; only that choice and
// CheckedBricksIntegrity outlive the scene (they belong to the run). The choice is kept in the run's
// PlaySession, where the run-wide services (the audio controller's level track) read it, together with
// whether a game manager exists.
class GameManager : public Singleton<GameManager> {
public:
    using BrickPreset = kelvane::BrickPreset;

    enum class GameOver : int { None = 0, LevelCleared = 1, LevelFailed = 2 };

    static constexpr int LEVELS_PER_WORLD = PlaySession::LEVELS_PER_WORLD;
    static constexpr float UNPAUSE_RESTORE_TIMESCALE_DURATION = 1.5f; // seconds of real time, longest restore
    static constexpr float UNPAUSE_RESTORE_TIMESCALE_STEP = 0.1f;     // seconds shorter per resume
    static constexpr int TIMES_PAUSED_UNTIL_RESTORE_TIMESCALE_DISABLED = 15;
    static constexpr int SLEEP_TIMEOUT_WHEN_PAUSED = 30; // seconds
    static constexpr int MAX_STARS = ThreeStarRule::STARS;
    static constexpr int INITIAL_LIVES = 1;
    static constexpr float LEVEL_CLEARED_COIN_WAIT_TIMEOUT = 5.0f;   // seconds of game time
    // A combo display stopped by a lost ball may never send its "messages gone": the clear goes on
    // after this long (seconds of game time).
    static constexpr float LEVEL_CLEARED_COMBO_MESSAGE_TIMEOUT = 3.0f;
    static constexpr float INVISIBLE_BRICKS_FADEINOUT_ALPHA_MAX = 0.67f;
    static constexpr float INVISIBLE_BRICKS_FADEINOUT_SPEED = 0.875f;
    static constexpr float PARTICLE_DESTROYER_BOTTOM_MARGIN = 1.0f;
    static constexpr float PARTICLE_DESTROYER_WIDTH = 1.0f;
    static constexpr float BRICK_EXPLOSION_DELAY = 0.175f; // seconds of game time
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr const char* LayerBricks = "Bricks";

    // ---- run-wide: the level to play ----
    static int CurrentWorldId();
    static int CurrentLevelId();
    static void SetCurrentLevel(int worldId, int levelId);
    // The first level start of a run has checked every level's rows against the screen.
    static bool CheckedBricksIntegrity();

    // ---- scene data ----
    BrickBaseMaterials baseMaterials;
    // Shown, uncoloured, in place of a brick's own destroy particles when a fireball destroys it.
    Ref<GameObject> fireballHitParticles;
    // Empty at creation: the tables of data/bricks.json are used.
    std::vector<BrickPreset> brickPresets;
    std::vector<BrickColorConfiguration> brickColorConfiguration;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The app is sent to the background or loses the focus: the level is kept for a resume.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    // The window is closed in the middle of the level: it is kept as well.
    void OnApplicationQuit() override;

    // ---- play state ----
    int lives() const { return m_lives; }
    void SetLives(int value);
    int score() const { return m_score; }
    void SetScore(int value);
    int coins() const { return m_coins; }
    void SetCoins(int value);
    int comboCount() const { return m_comboCount; }
    // Raises MaxCombo when larger.
    void SetComboCount(int value);
    int MaxCombo() const { return m_maxCombo; }
    int BricksDestroyed() const { return m_bricksDestroyed; }
    int BricksDestroyedByLaser() const { return m_bricksDestroyedByLaser; }
    int CoinsSpawned() const { return m_coinsSpawned; }
    void AddCoinsSpawned(int count) { m_coinsSpawned += count; }
    int GetCoinsNotPickedUp() const { return m_coinsSpawned - m_coins; }
    // Continues paid for in this level.
    int continuesUsed() const { return m_continuesUsed; }
    // What keeps the level for a resume after the app is killed (and what it resumed from).
    const LevelResumeKeeper& resumeKeeper() const { return m_resume; }
    int totalBricksBaseScorePoints() const { return m_bricks.totalBaseScorePoints(); }
    int totalExplosiveBricksSpawned() const { return m_bricks.totalExplosiveSpawned(); }
    float smallestBrickScale() const { return m_bricks.smallestScale(); }
    float largestBrickScale() const { return m_bricks.largestScale(); }
    bool isGamePaused() const { return m_pauseClock.isPaused(); }
    bool isGameStarted() const { return m_isGameStarted; }
    // The level is under way: set when the fly-in ends and the first ball is served (tests without a
    // fly-in set it themselves).
    void SetGameStarted() { m_isGameStarted = true; }
    bool IsApplicationPauseExecution = false; // set by the UI controller while it handles an app pause
    float paddleTouchAreaMinimumPosY = 0.0f;   // world units; set by the boundary walls

    bool IsGameOver() const { return m_gameOver != GameOver::None; }
    bool IsLevelCleared() const { return m_gameOver == GameOver::LevelCleared; }
    bool IsLevelFailed() const { return m_gameOver == GameOver::LevelFailed; }
    GameOver gameOver() const { return m_gameOver; }
    // From the clear until its result is saved; the paddle keeps catching coins meanwhile.
    bool LevelClearedWaiting() const { return m_levelCleared.waiting(); }
    // The stars the score earns so far, by the three-star rule (what the in-level star bar lights).
    int EarnedStars() const
    {
        return ThreeStarRule::EarnedStars(m_score, totalBricksBaseScorePoints(), totalExplosiveBricksSpawned());
    }
    // No ball lost with no ball left, and three stars.
    bool IsPerfectGame() const;
    std::string GetCurrentLevelName() const;
    int GetCurrentLevelIndex() const;
    LevelData::Level* GetCurrentLevelData() const;
    const std::vector<Ref<Brick>>& GetSpawnedBricksList() const { return m_bricks.spawned(); }
    // The object named "Bricks" made at creation: parent of every brick and teleporter.
    GameObject* brickContainer() const { return m_brickContainer.get(); }
    int GetExplosiveBricksAmountInThisLevel() const { return m_explosiveBricksAmountInThisLevel; }

    // ---- brick presets and colours ----
    const BrickTables& brickTables() const { return m_brickTables; }
    const BrickPreset* GetBrickPreset(std::string_view name) const { return m_brickTables.GetBrickPreset(name); }
    const BrickPreset* GetDefaultBrickPreset() const { return m_brickTables.GetDefaultBrickPreset(); }
    BrickColorConfiguration* GetBrickColorConfiguration(const std::optional<std::string>& name) const
    {
        return m_brickTables.GetBrickColorConfiguration(name);
    }

    // ---- called by others ----
    // The spawner, for each brick it places.
    void RegisterSpawnedBrick(Brick& brick);
    // The spawner, when every brick is placed and before their fly-in: a resumed level takes out the
    // bricks destroyed before it was kept.
    void OnBricksSpawned() { m_resume.OnBricksSpawned(*this); }
    // A brick's destruction adds its points and shows them at the brick.
    void AddBrickScore(const Brick& brick, int points);
    // A ball left the play area.
    void OnBallLost(Ball* ball);
    void OnBrickDestroyed(Brick* brick, bool hitByLaserBeam);
    // Pause menu and UI: toggles the pause.
    void OnPressPauseButton();
    // UI controller: the combo messages have left the screen.
    void OnComboMessageDisappears();
    void SetGameOver(GameOver state);
    // Continue menu: play on after a failure, keeping lives, score and records.
    void ResurrectGame();
    void CloneBall(Ball* sourceBall, int clones);
    void PlayLevelStartMusic();
    void QuitLevel();
    void RestartLevel();
    void LoadNextLevel();
    void LoadPreviousLevel();
    void EnableBricksCollisions(bool value);

    // ---- invisible bricks ----
    // Shows the live invisible bricks in their see-through materials, pulsing (also the power-up's doing).
    void ShowInvisibleBricks() { m_invisibleBricks.Show(*this, m_bricks.spawned()); }
    bool IsShowingInvisibleBricks() const { return m_invisibleBricks.isShown(); }
    // Some spawned brick not being destroyed is invisible.
    bool HasInvisibleSpawnedBricks() const { return InvisibleBricksPulse::AnyInvisible(m_bricks.spawned()); }
    // A brick showing the see-through material was revealed (or destroyed).
    void OnBrickLoseInvisibleState(Brick& brick)
    {
        m_invisibleBricks.OnBrickLoseInvisibleState(*this, brick, m_bricks.spawned());
    }

    // ---- explosions and switch detonation ----
    // A chained explosion, set off BRICK_EXPLOSION_DELAY seconds of game time from now unless the game
    // is over by then.
    void AddBrickExplosionTask(const glm::vec3& center, float radius, ExplosionHit explosionHit);
    // Destroys at once every brick whose collider overlaps the circle (world units).
    void AddBrickExplosionImmediate(const glm::vec3& center, float radius, ExplosionHit explosionHit);
    // When every spawned switch of this definition is pressed, blows them all up together; true when it did.
    bool DetonateSwitch(const BrickConfiguration& configuration);
    // A switch detonation has happened in this level.
    bool IsSwitchDetonationExecuted() const { return m_explosions.switchDetonationExecuted(); }
    // Delayed explosions waiting to go off.
    int PendingBrickExplosions() const { return m_explosions.pending(); }

private:
    // The helpers' sequences reach their own state through the game manager that runs them.
    friend class BrickExplosions;
    friend class InvisibleBricksPulse;
    friend class LevelClearedSequence;
    friend class LevelResumeKeeper;
    friend class PauseClock;

    void OnSpawnAnimationFinished();
    void SpawnBall();
    static const char* GameOverName(GameOver state);

    static Sequence SpawnBallSequence(Ref<GameManager> self);

    BrickTables m_brickTables;
    Ref<GameObject> m_brickContainer;

    int m_lives = INITIAL_LIVES;
    int m_score = 0;
    int m_coins = 0;
    int m_comboCount = 0;
    int m_maxCombo = 0;
    int m_bricksDestroyed = 0;
    int m_bricksDestroyedByLaser = 0;
    int m_coinsSpawned = 0;
    int m_continuesUsed = 0;
    bool m_isGameStarted = false;
    GameOver m_gameOver = GameOver::None;
    bool m_lostLives = false;
    int m_explosiveBricksAmountInThisLevel = 0;
    BrickRegistry m_bricks;
    BrickExplosions m_explosions;
    PauseClock m_pauseClock;
    LevelClearedSequence m_levelCleared;
    InvisibleBricksPulse m_invisibleBricks;
    LevelResumeKeeper m_resume;
};

} // namespace kelvane
