#include "foundation/TextTable.h"

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/storage/FileStorage.h"
#include "platform/storage/JsonDocument.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

// Members in the file's order.
using Json = nlohmann::ordered_json;

// GetList returns a reference, so an unknown list needs an empty one that outlives the call.
const std::vector<MultilanguageString> NO_LIST;

bool IsText(const Json& value)
{
    // One language is enough to make an object a text, so a group cannot have a member called
    // "english" or "spanish": it would be read as a text and its other members passed over.
    return value.is_object() && (value.contains("english") || value.contains("spanish"));
}

// A text with both languages; a missing or broken one is logged and takes the other's text.
MultilanguageString ReadText(const Json& value, const std::string& id, const std::string& source)
{
    const auto language = [&](const char* key, const char* name) -> std::optional<std::string> {
        const auto found = value.find(key);
        // A value that is present but not a string counts as missing too.
        if (found == value.end() || !found->is_string()) {
            Log::Error("[TextTable] " + source + ": '" + id + "' has no " + name + " text");
            return std::nullopt;
        }
        return found->get<std::string>();
    };
    const std::optional<std::string> english = language("english", "English");
    const std::optional<std::string> spanish = language("spanish", "Spanish");
    // With only the English "Play", both languages show "Play"; when neither can be read, both
    // show the id.
    return {english.value_or(spanish.value_or(id)), spanish.value_or(english.value_or(id))};
}

} // namespace

TextTable& TextTable::Current()
{
    Runtime& run = Runtime::Current();
    TextTable& table = run.Extension<TextTable>();
    if (!table.m_loadAttempted) {
        // Set before the read, so a missing or broken resource is tried and logged once per run,
        // not at every lookup.
        table.m_loadAttempted = true;
        const std::optional<std::string> text = run.resources().LoadText(RESOURCE);
        if (!text) {
            Log::Error(std::string("[TextTable] ") + RESOURCE + " not found in '" + run.resources().folder() +
                       "'; texts show their ids");
        } else {
            table.Load(*text, RESOURCE);
        }
    }
    return table;
}

const MultilanguageString& TextTable::Text(std::string_view id) { return Current().Get(id); }
const MultilanguageString& TextTable::Text(std::string_view id, int index) { return Current().Get(id, index); }
const std::vector<MultilanguageString>& TextTable::List(std::string_view id) { return Current().GetList(id); }

bool TextTable::Load(const std::string& json, const std::string& source)
{
    std::string error;
    const std::optional<Json> parsed = JsonDocument::ParseOrdered(json, &error);
    // This check and the next come before anything is stored, so a refused document leaves the
    // table unchanged.
    if (!parsed) {
        Log::Error("[TextTable] " + source + " is not JSON: " + error);
        return false;
    }
    const Json& root = *parsed;
    if (!root.is_object()) {
        Log::Error("[TextTable] " + source + " is not a JSON object");
        return false;
    }
    // Groups nest; the walk keeps the file's order.
    const std::function<void(const Json&, const std::string&)> readGroup = [&](const Json& group, const std::string& prefix) {
        for (auto member = group.begin(); member != group.end(); ++member) {
            // Member "title" of group "menu" gets the id "menu.title".
            const std::string id = prefix + member.key();
            const Json& value = member.value();
            // Texts and lists share one set of ids, which also spans repeated Load calls. A
            // top-level "menu.title" clashes with "title" inside "menu", and whichever comes first
            // stays.
            if (m_texts.count(id) || m_lists.count(id)) {
                Log::Error("[TextTable] " + source + ": '" + id + "' is defined twice; the first is kept");
            } else if (IsText(value)) {
                m_texts.emplace(id, ReadText(value, id, source));
                // Takes the stored text instead of calling ReadText again, which would log its
                // errors twice.
                m_entries.emplace_back(id, m_texts.at(id));
            } else if (value.is_array()) {
                std::vector<MultilanguageString> list;
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const std::string entryId = id + "[" + std::to_string(i) + "]";
                    // A null holds its place with a default text, so the entries after it keep
                    // their indexes; it is not logged and gets no row in m_entries.
                    if (value[i].is_null()) {
                        list.emplace_back();
                    } else if (IsText(value[i])) {
                        list.push_back(ReadText(value[i], entryId, source));
                        m_entries.emplace_back(entryId, list.back());
                    } else {
                        Log::Error("[TextTable] " + source + ": '" + entryId + "' is not a text");
                        // A bad entry also keeps its place and shows its own id, such as
                        // "tips[2]", in both languages.
                        list.emplace_back(entryId, entryId);
                    }
                }
                m_lists.emplace(id, std::move(list));
            } else if (value.is_object()) {
                // The walk calls itself by name, which is why it is held in a std::function: a
                // lambda stored with auto could not refer to itself.
                readGroup(value, id + ".");
            } else {
                Log::Error("[TextTable] " + source + ": '" + id + "' is not a text, a list or a group");
            }
        }
    };
    readGroup(root, "");
    // True means the document was readable; single members may still have been logged and left
    // out.
    return true;
}

const MultilanguageString& TextTable::Get(std::string_view id) const
{
    if (const auto found = m_texts.find(id); found != m_texts.end()) {
        return found->second;
    }
    return Missing(std::string(id));
}

const MultilanguageString& TextTable::Get(std::string_view id, int index) const
{
    if (const auto found = m_lists.find(id); found != m_lists.end()) {
        // The sign is tested first, since a negative index cast to size_t would become a huge one.
        if (index >= 0 && index < static_cast<int>(found->second.size())) {
            return found->second[static_cast<std::size_t>(index)];
        }
    }
    // An unknown list and an index out of range end alike, as a missing text named like "tips[7]".
    return Missing(std::string(id) + "[" + std::to_string(index) + "]");
}

const std::vector<MultilanguageString>& TextTable::GetList(std::string_view id) const
{
    if (const auto found = m_lists.find(id); found != m_lists.end()) {
        return found->second;
    }
    // Called only for its log line; the text it returns is not needed here.
    Missing(std::string(id));
    return NO_LIST;
}

const MultilanguageString& TextTable::Missing(std::string id) const
{
    // Each missing id is remembered after its first lookup, so a text asked for every frame logs
    // one error and not a stream of them.
    if (const auto found = m_missing.find(id); found != m_missing.end()) {
        return found->second;
    }
    Log::Error("[TextTable] No text '" + id + "' in " + RESOURCE);
    // The id stands in for both languages, so the gap shows on screen under its own name.
    return m_missing.emplace(id, MultilanguageString(id, id)).first->second;
}

} // namespace kelvane
