#pragma once
#include <optional>

#include "progress/LevelResume.h"

namespace kelvane {

class GameManager;

// The game manager's part in keeping a level alive across a kill of the app: every
// WRITE_INTERVAL seconds of play, and whenever the app is paused or loses the focus, the level's state
// goes to the run's LevelResume file; a level that ends (failed, restarted, left) removes it, a cleared one
// once its clear is in the save file (after the coins land). At
// a level start it takes the state the player chose to resume and puts the level back in it: the
// counters at once, the bricks before their fly-in, the moving rows when the fly-in ends. A new level
// removes the file as it starts; a resumed one leaves it until the level is under way and writes its
// state back, so the file always holds the newest state of a level not yet ended, and a kill at any
// moment loses nothing that was kept.
//
// A warm frame allocates nothing here: the state's lists and the text are sized at the level start, and
// the file is flushed to disk on the writer's thread.
class LevelResumeKeeper {
public:
    static constexpr float WRITE_INTERVAL = 10.0f; // seconds of play

    // Level start, before the layout is built.
    void Begin(GameManager& game);
    // The bricks are spawned, before their fly-in.
    void OnBricksSpawned(GameManager& game);
    // The fly-in has ended, before the movements start.
    void OnSpawnAnimationFinished(GameManager& game);
    // The level is under way (the game has started): a resumed level's state is written back at once.
    void OnStarted(GameManager& game);
    // Once per frame: counts the seconds of play and writes when they are due.
    void Update(GameManager& game, float deltaTime);
    // The app is paused or loses the focus: the level is kept at once.
    void KeepNow(GameManager& game);
    // The level has ended (failed, left, or its clear recorded): no file, and no more writes.
    void End();
    // A paid continue: the level goes on, and is kept again at once.
    void Reopen(GameManager& game);

    bool isResumed() const { return m_resumed.has_value(); }
    // Seconds of play before this run of the level (from the resumed state), and in all.
    double resumedSeconds() const { return m_resumed ? m_resumed->seconds : 0.0; }
    double secondsPlayed() const { return m_seconds; }
    bool isEnded() const { return m_ended; }

private:
    bool Playing(const GameManager& game) const;
    void Capture(const GameManager& game);

    std::optional<LevelResumeState> m_resumed;
    LevelResumeState m_state; // reused by every write
    double m_seconds = 0.0;
    float m_sinceWrite = 0.0f;
    bool m_ended = false;
    bool m_bricksApplied = false;
};

} // namespace kelvane
