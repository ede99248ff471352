#pragma once
#include <functional>
#include <string>

#include "platform/objects/Component.h"

namespace kelvane {

// What happens when a level ends, until the level menus exist: the result line goes to standard output
// (once per level), then a cleared level goes on to the next and a failed one restarts, or with
// --exit-on-gameover the run ends. A cleared level moves on only after its result is saved. Escape ends
// the run.
class LevelFlow : public Cloneable<LevelFlow> {
public:
    bool exitOnGameOver = false;
    // Where the result line goes; standard output by default.
    std::function<void(const std::string&)> writeResult;

    LevelFlow() = default;
    LevelFlow(const LevelFlow& other)
        : Cloneable(other), exitOnGameOver(other.exitOnGameOver), writeResult(other.writeResult)
    {
    }

    void Start() override;
    void Update() override;

    // "result level=W-L difficulty=D state=... score=N stars=N perfect=0|1 lives=N coins=N maxcombo=N seconds=S"
    static std::string ResultLine(float seconds);

private:
    float m_startTime = 0.0f; // game time at level start
    bool m_ended = false;
    float m_endSeconds = 0.0f; // game time from level start to its end
    bool m_reported = false;
    bool m_leaving = false;
};

} // namespace kelvane
