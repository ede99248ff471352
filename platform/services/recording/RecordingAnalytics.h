/*
 * Keeps the analytics events in memory in the order sent, so their names, levels and parameters
 * can be examined afterwards; only the privacy page answer travels through the main-thread queue.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/objects/MainThreadQueue.h"

namespace kelvane {

// Records the events sent; answers the privacy page request with `privacyPage` (or a failure).
class RecordingAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;                // the custom name, or "level_start" / "level_complete" / "level_fail"
        std::optional<int> levelIndex;   // level events only
        Parameters parameters;
    };

    explicit RecordingAnalytics(MainThreadQueue& results) : m_results(results) {}

    void SendLevelEvent(LevelEvent event, int levelIndex, const Parameters& parameters) override
    {
        events.push_back({LevelEventName(event), levelIndex, parameters});
    }
    void SendCustomEvent(const std::string& name, const Parameters& parameters) override
    {
        events.push_back({name, std::nullopt, parameters});
    }
    // The answer is fixed here, at the request: changing `privacyPage` before the queue runs has
    // no effect on it. The posted task captures copies and not `this`, so it does not depend on
    // the recorder still existing. An empty callback posts nothing.
    void RequestDataPrivacyPage(PrivacyPageCallback callback) override
    {
        PrivacyPageAnswer answer;
        answer.ok = privacyPage.has_value();
        answer.url = privacyPage.value_or("");
        answer.reason = answer.ok ? "" : "no privacy page";
        if (callback) {
            m_results.Post([callback, answer] { callback(answer); });
        }
    }

    std::optional<std::string> privacyPage;
    std::vector<Event> events;

private:
    MainThreadQueue& m_results;
};

} // namespace kelvane
