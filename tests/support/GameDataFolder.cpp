/*
 * Builds a temporary pair of resource and save folders that a run can start from, with the key
 * copied from the source tree. The constructor must find that key first, because the catalogue and
 * the save file are both encrypted with it before they are written. Runtime options then point a
 * run at the two folders.
 */
#include "GameDataFolder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "progress/DataManager.h"
#include "progress/Scramble.h"

namespace kelvane::test {
namespace fs = std::filesystem;

// Both paths are derived from m_root, which is declared first in the class and so exists by the
// time they are computed.
GameDataFolder::GameDataFolder() : m_resources(m_root / "resources"), m_save(m_root / "save")
{
    fs::create_directories(m_resources);
    fs::create_directories(m_save);
    std::ifstream in(fs::path(KELVANE_SOURCE_DIR) / "data" / Scramble::KEY_RESOURCE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m_key = Scramble::KeyFromResourceText(text).value_or("");
    // A missing key is recorded as a test failure without throwing, so construction still
    // finishes.
    EXPECT_FALSE(m_key.empty()) << "the game's scramble key";
    m_root.WriteFile(std::string("resources/") + Scramble::KEY_RESOURCE, m_key);
}

Runtime::Options GameDataFolder::Options() const
{
    Runtime::Options options;
    options.resourceDir = m_resources;
    options.persistentDataDir = m_save;
    return options;
}

std::string GameDataFolder::SaveFile() const { return m_save + "/" + DataManager::SaveFileName; }

void GameDataFolder::WriteCatalogue(const std::string& json) const
{
    m_root.WriteFile(std::string("resources/") + DataManager::LevelFileName, Scramble::Encrypt(json, m_key));
}

void GameDataFolder::WriteSave(const std::string& json) const
{
    m_root.WriteFile(std::string("save/") + DataManager::SaveFileName, Scramble::Encrypt(json, m_key));
}

void GameDataFolder::LinkGameData(const std::vector<std::string>& names) const
{
    for (const std::string& name : names) {
        const fs::path target = fs::path(KELVANE_DATA_DIR) / name;
        EXPECT_TRUE(fs::exists(target)) << target;
        // With an error code, a link that cannot be made, for instance because the name is taken,
        // fails the test with its reason instead of throwing.
        std::error_code error;
        fs::create_symlink(target, fs::path(m_resources) / name, error);
        EXPECT_FALSE(error) << name << ": " << error.message();
    }
}

std::string PlainCatalogueText(const std::vector<int>& levelsPerWorld)
{
    // An explicit array keeps an empty list as [] where a default json value would be written as
    // null. For {2, 1} the result is world 1 with levels 1 and 2, and world 2 with level 1.
    nlohmann::json worlds = nlohmann::json::array();
    for (std::size_t world = 0; world < levelsPerWorld.size(); ++world) {
        nlohmann::json levels = nlohmann::json::array();
        for (int level = 1; level <= levelsPerWorld[world]; ++level) {
            levels.push_back({{"id", level}, {"bricks", {{{"color", "Red"}}}}, {"layout", {{1, 1}}}});
        }
        worlds.push_back({{"id", static_cast<int>(world) + 1}, {"levels", std::move(levels)}});
    }
    return nlohmann::json{{"worlds", std::move(worlds)}}.dump();
}

} // namespace kelvane::test
