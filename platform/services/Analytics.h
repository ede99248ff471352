#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kelvane {

// The analytics service: the game manager and the UI report level starts, completions and failures
// (standard level events) and named custom events ("RateAppMainMenu") with named parameters.
class Analytics {
public:
    enum class LevelEvent : int { Start = 0, Complete = 1, Fail = 2 };

    using Value = std::variant<bool, std::int64_t, double, std::string>;
    struct Parameter {
        std::string name;
        Value value;
    };
    // Kept in the order given.
    using Parameters = std::vector<Parameter>;

    struct PrivacyPageAnswer {
        bool ok = false;
        std::string url;    // when ok
        std::string reason; // when not
    };
    using PrivacyPageCallback = std::function<void(const PrivacyPageAnswer&)>;

    virtual ~Analytics() = default;

    // Who: the game manager (start, complete) and the UI controller (fail), with the level index.
    virtual void SendLevelEvent(LevelEvent event, int levelIndex, const Parameters& parameters) = 0;
    // Who: menus and the rate data. An event without a name is refused with a logged warning.
    virtual void SendCustomEvent(const std::string& name, const Parameters& parameters) = 0;
    // Who: the privacy button. The answer comes on the main thread in a later frame.
    virtual void RequestDataPrivacyPage(PrivacyPageCallback callback) = 0;

    void LevelStart(int levelIndex, const Parameters& parameters) { SendLevelEvent(LevelEvent::Start, levelIndex, parameters); }
    void LevelComplete(int levelIndex, const Parameters& parameters) { SendLevelEvent(LevelEvent::Complete, levelIndex, parameters); }
    void LevelFail(int levelIndex, const Parameters& parameters) { SendLevelEvent(LevelEvent::Fail, levelIndex, parameters); }

    // "level_start", "level_complete", "level_fail".
    static const char* LevelEventName(LevelEvent event);
};

} // namespace kelvane
