/*
 * Holds integer preferences in a map and mirrors that map to a JSON file. The constructor loads
 * the file once; lookups are then answered from memory, and a change rewrites the whole file from
 * the map. Loading raises a flag when part of the file could not be used, and the next write reads
 * that flag to move the old file aside first. The map has no lock around it.
 */
#include "platform/storage/Preferences.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/JsonDocument.h"
#include "platform/objects/Log.h"

namespace kelvane {

Preferences::Preferences(FileStorage storage) : m_storage(std::move(storage)) { Load(); }

void Preferences::Load()
{
    // No file yet is the ordinary first start, so it is neither logged nor flagged as broken.
    if (!m_storage.HasFolder() || !m_storage.Exists(FILE_NAME)) {
        return;
    }
    std::string error;
    const auto text = m_storage.Read(FILE_NAME, &error);
    if (!text) {
        Log::Warning("[Preferences] " + error + "; starting without stored preferences");
        m_brokenFileOnDisk = true;
        return;
    }
    const auto json = JsonDocument::Parse(*text);
    if (!json || !json->is_object()) {
        Log::Warning("[Preferences] " + m_storage.PathOf(FILE_NAME) +
                     " is not valid; starting without stored preferences");
        m_brokenFileOnDisk = true;
        return;
    }
    for (const auto& [key, value] : json->items()) {
        // The parser stores non-negative integers as unsigned, so each sign is compared in its own
        // 64-bit type. 3000000000 exceeds 2147483647 and is refused, -5 passes through the signed
        // branch, and 1.0 or true is no integer at all. Reading a huge unsigned value as signed
        // could make it negative and let it pass.
        const bool inRange = value.is_number_integer() &&
                             (value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                  : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<int>::max());
        if (!inRange) {
            Log::Warning("[Preferences] Ignoring \"" + key + "\": " + value.dump() + " is not an integer preference");
            // The remaining entries still load, but the next write would drop this one, so the
            // original file is marked for keeping.
            m_brokenFileOnDisk = true;
            continue;
        }
        m_values[key] = value.get<int>();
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
    // Deleting an absent key changes nothing and so costs no disk write.
    if (m_values.erase(key) != 0) {
        Write();
    }
}

void Preferences::DeleteAll()
{
    m_values.clear();
    Write();
}

void Preferences::Write()
{
    if (!m_storage.HasFolder()) {
        return; // a run without a data folder (tests) keeps preferences in memory
    }
    if (m_brokenFileOnDisk) {
        // This has to precede the write below, which replaces FILE_NAME. A broken file kept
        // earlier under the same name is overwritten.
        const FileStorage::Result kept = m_storage.Rename(FILE_NAME, BROKEN_FILE_NAME);
        if (kept.ok) {
            Log::Info(std::string("[Preferences] Kept the unreadable preferences as ") + BROKEN_FILE_NAME);
        } else {
            Log::Warning("[Preferences] Cannot keep the unreadable preferences: " + kept.error);
        }
        // Cleared even if the rename failed, so that a later change does not move a freshly
        // written file aside as broken.
        m_brokenFileOnDisk = false;
    }
    // Starting from an explicit object makes an empty map store "{}" rather than "null".
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        json[key] = value;
    }
    const FileStorage::Result result = m_storage.Write(FILE_NAME, json.dump(2) + "\n");
    if (!result.ok) {
        Log::Error("[Preferences] Cannot store preferences: " + result.error);
    }
}

} // namespace kelvane
