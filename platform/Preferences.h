#pragma once
#include <map>
#include <string>

#include "platform/FileStorage.h"

namespace kelvane {

// Integer preferences by key, kept in the small file "preferences.json" of the persistent data folder.
// Every change is written at once (atomically), so a value set survives a crash straight after.
// A missing or broken file gives no keys (logged when broken) and is replaced on the next change.
// With no folder (a test run) the values live in memory only.
class Preferences {
public:
    static constexpr const char* FILE_NAME = "preferences.json";

    explicit Preferences(FileStorage storage);

    bool HasKey(const std::string& key) const { return m_values.count(key) != 0; }
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

private:
    void Write() const;

    FileStorage m_storage;
    std::map<std::string, int> m_values;
};

} // namespace kelvane
