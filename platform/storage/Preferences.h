#pragma once
#include <map>
#include <string>

#include "platform/storage/FileStorage.h"

namespace kelvane {

// Integer preferences by key, kept in the small file "preferences.json" of the persistent data folder.
// Every change is written at once (atomically), so a value set survives a crash straight after.
// A missing file gives no keys. A broken file gives the keys that can still be read (none when it is
// not JSON), is logged, and on the next change is kept aside as "preferences.json.broken" and replaced.
// With no folder (a test run) the values live in memory only.
class Preferences {
public:
    static constexpr const char* FILE_NAME = "preferences.json";
    static constexpr const char* BROKEN_FILE_NAME = "preferences.json.broken";

    explicit Preferences(FileStorage storage);

    bool HasKey(const std::string& key) const { return m_values.count(key) != 0; }
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

private:
    void Load();
    void Write();

    FileStorage m_storage;
    std::map<std::string, int> m_values;
    bool m_brokenFileOnDisk = false; // the file could not be read whole; keep it before replacing it
};

} // namespace kelvane
