/*
 * Loads integer preferences into a map once, at construction, then answers reads from that map and
 * rewrites the whole file after a change. An empty storage folder turns off both loading and
 * writing.
 */
#include "platform/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace kelvane {

Preferences::Preferences(FileStorage storage) : m_storage(std::move(storage))
{
    if (m_storage.folder().empty() || !m_storage.Exists(FILE_NAME)) {
        return;
    }
    std::string error;
    const auto text = m_storage.Read(FILE_NAME, &error);
    if (!text) {
        Log::Warning("[Preferences] " + error + "; starting without stored preferences");
        return;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("[Preferences] " + m_storage.PathOf(FILE_NAME) +
                     " is not valid; starting without stored preferences");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // Entries of other types are skipped, so the next write drops them from the file.
        if (value.is_number_integer()) {
            m_values[key] = value.get<int>();
        }
    }
}

int Preferences::GetInt(const std::string& key, int fallback) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void Preferences::SetInt(const std::string& key, int value)
{
    m_values[key] = value;
    Write();
}

void Preferences::DeleteKey(const std::string& key)
{
    // Deleting an unknown key leaves the file untouched.
    if (m_values.erase(key) != 0) {
        Write();
    }
}

void Preferences::DeleteAll()
{
    m_values.clear();
    Write();
}

void Preferences::Write() const
{
    if (m_storage.folder().empty()) {
        return; // a run without a data folder (tests) keeps preferences in memory
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        json[key] = value;
    }
    // A failed write is only logged: the map keeps the new value, and the next change writes
    // everything again.
    const FileStorage::Result result = m_storage.Write(FILE_NAME, json.dump(2) + "\n");
    if (!result.ok) {
        Log::Error("[Preferences] Cannot store preferences: " + result.error);
    }
}

} // namespace kelvane
