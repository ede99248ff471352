/*
 * Carries a level's state from the running game to the resume file and back. Begin takes a pending
 * state and restores the counters, OnBricksSpawned matches bricks by grid cell, and
 * OnSpawnAnimationFinished restores positions and movement progress; they need to be called in
 * that order, since the later two read what Begin left in m_resumed. During play Update and
 * KeepNow refill m_state through Capture and write it. End stops the writes and deletes the file,
 * and Reopen starts them again.
 */
#include "core/LevelResumeKeeper.h"

#include <cstdio>
#include <vector>

#include "core/Brick.h"
#include "core/BrickMovement.h"
#include "core/BrickMovementsController.h"
#include "core/GameManager.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"

namespace kelvane {
namespace {

// Grid row and column identify a brick across runs. Null means the cell had no brick when the
// level was kept, which OnBricksSpawned reads as destroyed.
const LevelResumeState::Brick* FindBrick(const LevelResumeState& state, const Brick& brick)
{
    for (const LevelResumeState::Brick& saved : state.bricks) {
        if (saved.row == brick.gridRow() && saved.column == brick.gridColumn()) {
            return &saved;
        }
    }
    return nullptr;
}

const std::vector<LevelData::Movement>* Movements(const LevelData::Level* level)
{
    return level && level->movements ? &*level->movements : nullptr;
}

int CurrentDifficulty() { return static_cast<int>(SettingsManager::instance()->difficulty()); }

} // namespace

void LevelResumeKeeper::Begin(GameManager& game)
{
    LevelResume& file = LevelResume::Current();
    std::optional<LevelResumeState> pending = file.TakePending();
    // A state for another world, level or difficulty is dropped here, as its cells and counters
    // would not fit the level being started.
    if (pending && (pending->worldId != GameManager::CurrentWorldId() ||
                    pending->levelId != GameManager::CurrentLevelId() || pending->difficulty != CurrentDifficulty())) {
        Log::Warning("[LevelResume] The kept level " + std::to_string(pending->worldId) + "-" +
                     std::to_string(pending->levelId) + " is not the level starting; it starts afresh");
        pending.reset();
    }
    // A new level keeps its own state, so the old file goes now. A resumed level's file stays as it is until
    // the level is under way and writes it back (OnStarted): a kill during the fly-in loses nothing.
    if (!pending) {
        file.Remove();
    }
    m_resumed = std::move(pending);
    const DataManager* data = DataManager::instance();
    // The catalogue, world, level and difficulty are set once per level; Capture leaves them alone
    // and refills the rest.
    m_state.catalogue = data ? data->catalogueId() : 0; // the identity of the catalogue's text
    m_state.worldId = GameManager::CurrentWorldId();
    m_state.levelId = GameManager::CurrentLevelId();
    m_state.difficulty = CurrentDifficulty();
    if (!m_resumed) {
        return;
    }
    const LevelResumeState& saved = *m_resumed;
    m_seconds = saved.seconds;
    game.m_lives = saved.lives;
    game.m_score = saved.score;
    game.m_coins = saved.coins;
    game.m_comboCount = saved.combo;
    // Keeps the maximum at least as high as the running combo: a saved maximum of 5 with a combo
    // of 7 gives 7.
    game.m_maxCombo = std::max(saved.maxCombo, saved.combo);
    game.m_bricksDestroyed = saved.bricksDestroyed;
    game.m_coinsSpawned = saved.coinsSpawned;
    game.m_lostLives = saved.lostLives;
    game.m_continuesUsed = saved.continuesUsed;
}

void LevelResumeKeeper::OnBricksSpawned(GameManager& game)
{
    // Only the first call on a keeper acts, so bricks spawned later are not matched against the
    // saved state and removed.
    if (m_bricksApplied) {
        return;
    }
    m_bricksApplied = true;
    const std::vector<LevelData::Movement>* movements = Movements(game.GetCurrentLevelData());
    const std::size_t movementCount = movements ? movements->size() : 0;
    const std::size_t brickCount = game.GetSpawnedBricksList().size();
    m_state.bricks.reserve(brickCount);
    m_state.movements.reserve(movementCount);
    LevelResume::Current().Prepare(brickCount, movementCount);
    if (!m_resumed) {
        return;
    }
    // A copy, because the loop below takes bricks out of the game while walking the list.
    const std::vector<Ref<Brick>> spawned = game.GetSpawnedBricksList();
    // Counts down for each matched brick: 40 saved with 38 found leaves 2, which are reported but
    // do not stop the resume.
    int unmatched = static_cast<int>(m_resumed->bricks.size());
    for (const Ref<Brick>& ref : spawned) {
        Brick* brick = ref.get();
        if (!brick) {
            continue;
        }
        if (const LevelResumeState::Brick* saved = FindBrick(*m_resumed, *brick)) {
            brick->RestoreLives(saved->health, saved->invisible);
            --unmatched;
            continue;
        }
        // Destroyed before the level was kept: it goes without effects, points or coins.
        game.m_bricks.Remove(brick);
        if (BrickMovementsController::IsInstanced()) {
            BrickMovementsController::instance()->RemoveBrick(brick);
        }
        Destroy(brick->gameObject());
    }
    if (unmatched > 0) {
        Log::Warning("[LevelResume] " + std::to_string(unmatched) + " kept bricks have no cell in the level");
    }
    int bricks = 0;
    int health = 0;
    for (const Ref<Brick>& ref : game.GetSpawnedBricksList()) {
        if (const Brick* brick = ref.get()) {
            ++bricks;
            health += brick->GetHealthPoints();
        }
    }
    char line[200];
    std::snprintf(line, sizeof line, "[LevelResume] Resumed level %d-%d: bricks=%d health=%d score=%d lives=%d coins=%d "
                  "seconds=%.1f", m_state.worldId, m_state.levelId, bricks, health, game.score(), game.lives(),
                  game.coins(), m_seconds);
    Log::Info(line);
}

void LevelResumeKeeper::OnSpawnAnimationFinished(GameManager& game)
{
    if (!m_resumed) {
        return;
    }
    for (const Ref<Brick>& ref : game.GetSpawnedBricksList()) {
        Brick* brick = ref.get();
        if (!brick || !brick->IsDynamic()) {
            continue;
        }
        if (const LevelResumeState::Brick* saved = FindBrick(*m_resumed, *brick)) {
            Transform& transform = brick->transform();
            transform.SetLocalPosition({saved->x, saved->y, transform.localPosition().z});
        }
    }
    const std::vector<LevelData::Movement>* movements = Movements(game.GetCurrentLevelData());
    if (!movements || !BrickMovementsController::IsInstanced()) {
        return;
    }
    BrickMovementsController& controller = *BrickMovementsController::instance();
    for (const LevelResumeState::Movement& saved : m_resumed->movements) {
        // The record is an index into the level's movement list, so a negative or too large one is
        // skipped before it is used as a subscript.
        if (saved.record < 0 || static_cast<std::size_t>(saved.record) >= movements->size()) {
            continue;
        }
        if (BrickMovement* movement = controller.Find((*movements)[static_cast<std::size_t>(saved.record)])) {
            movement->RestoreProgress({saved.frame, saved.delay, saved.inverted, saved.sleeping});
        }
    }
}

void LevelResumeKeeper::OnStarted(GameManager& game)
{
    // The game must already report itself started here, or KeepNow returns without writing.
    if (m_resumed) {
        KeepNow(game);
    }
}

// Gate for every write: nothing is captured before the game starts, after game over or once End
// has run.
bool LevelResumeKeeper::Playing(const GameManager& game) const
{
    return !m_ended && game.isGameStarted() && !game.IsGameOver();
}

void LevelResumeKeeper::Update(GameManager& game, float deltaTime)
{
    if (!Playing(game) || game.isGamePaused()) {
        return;
    }
    m_seconds += deltaTime;
    m_sinceWrite += deltaTime;
    if (m_sinceWrite >= WRITE_INTERVAL) {
        // The remainder is dropped, so a frame that reaches 10.02 seconds starts the next interval
        // from 0. Writes made directly through KeepNow leave this timer running.
        m_sinceWrite = 0.0f;
        KeepNow(game);
    }
}

void LevelResumeKeeper::KeepNow(GameManager& game)
{
    if (!Playing(game)) {
        return;
    }
    Capture(game);
    LevelResume::Current().Write(m_state);
}

void LevelResumeKeeper::Capture(const GameManager& game)
{
    LevelResumeState& s = m_state;
    s.score = game.score();
    s.lives = game.lives();
    s.coins = game.coins();
    s.combo = game.comboCount();
    s.maxCombo = game.MaxCombo();
    s.bricksDestroyed = game.BricksDestroyed();
    s.coinsSpawned = game.CoinsSpawned();
    s.continuesUsed = game.m_continuesUsed;
    s.lostLives = game.m_lostLives;
    s.seconds = m_seconds;
    s.bricks.clear();
    for (const Ref<Brick>& ref : game.GetSpawnedBricksList()) {
        const Brick* brick = ref.get();
        // A brick in the middle of being destroyed is left out, so on resume its cell has no match
        // and the brick is removed.
        if (!brick || brick->IsBeingDestroyed()) {
            continue;
        }
        const glm::vec3 position = brick->transform().localPosition();
        s.bricks.push_back({brick->gridRow(), brick->gridColumn(), brick->GetHealthPoints(), brick->isInvisible(),
                            position.x, position.y});
    }
    s.movements.clear();
    const std::vector<LevelData::Movement>* movements = Movements(game.GetCurrentLevelData());
    if (movements && BrickMovementsController::IsInstanced()) {
        const BrickMovementsController& controller = *BrickMovementsController::instance();
        for (std::size_t i = 0; i < movements->size(); ++i) {
            // The index is stored rather than a pointer, so the next run can find the same record.
            // Movements the controller does not find are left out.
            if (const BrickMovement* movement = controller.Find((*movements)[i])) {
                const BrickMovement::Progress p = movement->SaveProgress();
                s.movements.push_back({static_cast<int>(i), p.frame, p.delay, p.inverted, p.sleeping});
            }
        }
    }
}

void LevelResumeKeeper::End()
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    LevelResume::Current().Remove();
}

void LevelResumeKeeper::Reopen(GameManager& game)
{
    // Cleared first because Playing refuses writes while it is set; the game must also have left
    // its game over state by now for the write to happen.
    m_ended = false;
    m_sinceWrite = 0.0f;
    KeepNow(game); // the failure removed the file
}

} // namespace kelvane
