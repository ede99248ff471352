#pragma once

namespace kelvane {

// The standard level events, sent to the run's analytics service with the level index and the fields
// "worldId", "levelId" and "difficulty" (its number); a completion adds "stars" and "perfect". The game
// manager sends starts and completions; the level-failed menu sends the failure. Stateless: any
// instance sends to the current run.
class LevelAnalytics {
public:
    void LevelStart(int levelIndex, int worldId, int levelId, int difficulty);
    void LevelComplete(int levelIndex, int worldId, int levelId, int difficulty, int stars, bool perfect);
    void LevelFail(int levelIndex, int worldId, int levelId, int difficulty);
};

} // namespace kelvane
