#pragma once
#include <string>

#include "platform/services/Analytics.h"
#include "platform/storage/FileStorage.h"
#include "platform/objects/MainThreadQueue.h"

namespace kelvane {

// The desktop's analytics: one JSON object per line appended to "analytics.jsonl" in the data folder,
// so a run's events can be read back or fed to a script:
//   {"time":"2025-01-31T18:04:05.120Z","kind":"level","event":"level_start","level_index":3,
//    "parameters":{"worldId":1,"levelId":4,"difficulty":1}}
//   {"time":"...","kind":"custom","event":"RateAppMainMenu","parameters":{"totalLevelsCleared":12}}
// It sends nothing anywhere, so it has a privacy page only when one is configured.
class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    JsonLinesAnalytics(FileStorage storage, MainThreadQueue& results, std::string privacyPageUrl = {});

    void SendLevelEvent(LevelEvent event, int levelIndex, const Parameters& parameters) override;
    void SendCustomEvent(const std::string& name, const Parameters& parameters) override;
    void RequestDataPrivacyPage(PrivacyPageCallback callback) override;

    std::string path() const { return m_storage.PathOf(FILE_NAME); }

private:
    void Append(const std::string& line);

    FileStorage m_storage;
    MainThreadQueue& m_results;
    std::string m_privacyPageUrl;
    bool m_failing = false; // the last append failed; log again only once it works
};

} // namespace kelvane
