#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/MultilanguageString.h"

namespace kelvane {

// Every text the player reads, in English and Spanish, by id: the file texts.json of the data folder,
// read once per run. Code never spells a player text itself; it asks for it here.
//
//   TextTable::Text("SceneLoader.loadingString").GetString()     // "LOADING..." or "CARGANDO..."
//   TextTable::Text("PowerUp.descriptions", type).GetString()    // an entry of a list, by index
//
// In the file, a text is an object {"english": ..., "spanish": ...}; a list is an array of texts (null
// for an index that has no text); any other object is a group, whose name prefixes its members' ids
// ("Tools": {"STRING_DAY": ...} is "Tools.STRING_DAY").
class TextTable {
public:
    static constexpr const char* RESOURCE = "texts.json";

    // The run's table, read from the data folder on first use.
    static TextTable& Current();
    // The run's text `id`, or of entry `index` of its list `id`. What is missing is logged once and
    // reads as the id itself, so the screen shows what to add.
    static const MultilanguageString& Text(std::string_view id);
    static const MultilanguageString& Text(std::string_view id, int index);
    static const std::vector<MultilanguageString>& List(std::string_view id);

    // Reads a table from JSON text, logging each fault (`source` names the file) and keeping what can be
    // read. False when the text is not a JSON object at all.
    bool Load(const std::string& json, const std::string& source);

    const MultilanguageString& Get(std::string_view id) const;
    const MultilanguageString& Get(std::string_view id, int index) const;
    const std::vector<MultilanguageString>& GetList(std::string_view id) const;
    bool Has(std::string_view id) const { return m_texts.count(id) != 0 || m_lists.count(id) != 0; }

    // Every text the file defines, in file order, with its id ("Group.NAME", "Group.list[3]").
    const std::vector<std::pair<std::string, MultilanguageString>>& entries() const { return m_entries; }

private:
    const MultilanguageString& Missing(std::string id) const;

    std::map<std::string, MultilanguageString, std::less<>> m_texts;
    std::map<std::string, std::vector<MultilanguageString>, std::less<>> m_lists;
    std::vector<std::pair<std::string, MultilanguageString>> m_entries;
    mutable std::map<std::string, MultilanguageString, std::less<>> m_missing; // shown as their ids
    bool m_loadAttempted = false;
};

} // namespace kelvane
