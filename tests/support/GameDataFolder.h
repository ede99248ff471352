#pragma once
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/objects/Runtime.h"

namespace kelvane::test {

// The two folders a run of the game reads, under one fresh temporary folder: the installed data folder
// ("resources") holding the game's scramble key, where a test writes its level catalogue scrambled as the
// game ships it, and the save folder ("save"). Entries of the game's own data folder can be linked in
// beside them (its sounds, its game-services identifiers), so a run reads the game's data with a
// catalogue of the test's own. Made before the run that uses it, removed with everything in it after.
class GameDataFolder {
public:
    GameDataFolder();

    // The run's options: these two folders, headless.
    Runtime::Options Options() const;
    const std::string& resources() const { return m_resources; }
    const std::string& save() const { return m_save; }
    std::string Resource(const std::string& name) const { return m_resources + "/" + name; }
    std::string SaveFile() const;
    // The game's scramble key, as the resource holds it.
    const std::string& key() const { return m_key; }

    // `json` as the catalogue resource, scrambled as the game ships it.
    void WriteCatalogue(const std::string& json) const;
    // `json` as the save file, scrambled as the data manager writes it.
    void WriteSave(const std::string& json) const;
    // Entries (files or folders) of the game's installed data folder, linked into the resources.
    void LinkGameData(const std::vector<std::string>& names) const;

private:
    TempFolder m_root;
    std::string m_resources;
    std::string m_save;
    std::string m_key;
};

// A catalogue's text: worlds 1..n of plain levels, `levelsPerWorld[i]` of them in world i + 1, each a
// row of two red bricks.
std::string PlainCatalogueText(const std::vector<int>& levelsPerWorld);

} // namespace kelvane::test
