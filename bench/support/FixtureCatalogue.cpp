/*
 * Builds a throwaway data folder whose catalogue has one extra world with a brick-filled level,
 * and starts a headless game on it. StartFixtureLevel has MakeFixtureDataDir write the folder,
 * runs frames until the bot has a ball in play, and checks the brick count before handing the
 * level over. The returned FixtureLevel owns both the game and the folder, and its destructor
 * removes them in that order.
 */
#include "bench/support/FixtureCatalogue.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/PlayScene.h"
#include "core/GameManager.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "play/BallController.h"
#include "progress/Scramble.h"

namespace kelvane::bench {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Returns the new resource folder, or an empty string when the shipped catalogue cannot be
// decrypted or has no list of worlds; fixtureWorld is set only once those checks have passed.
std::string MakeFixtureDataDir(const std::filesystem::path& root, const std::filesystem::path& dataDir, int& fixtureWorld)
{
    namespace fs = std::filesystem;
    const fs::path data = root / "resources";
    std::error_code error;
    fs::remove_all(root, error);
    fs::create_directories(data, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir, error)) {
        // levelData must not be linked: the write at the end would follow the link and overwrite
        // the shipped file.
        if (entry.path().filename() != "levelData") {
            // The target is made absolute because a relative one would be looked up from the
            // link's own folder.
            fs::create_symlink(fs::absolute(entry.path()), data / entry.path().filename(), error);
        }
    }
    const auto key = Scramble::KeyFromResourceText(ReadFile(dataDir / Scramble::KEY_RESOURCE));
    const auto plain = key ? Scramble::Decrypt(ReadFile(dataDir / "levelData"), *key) : std::nullopt;
    if (!plain) {
        return {};
    }
    // With exceptions turned off, bad JSON gives a discarded value, which the is_object test then
    // rejects.
    nlohmann::json catalogue = nlohmann::json::parse(*plain, nullptr, false);
    if (!catalogue.is_object() || !catalogue["worlds"].is_array()) {
        return {};
    }
    nlohmann::json level;
    level["id"] = 1;
    // Four lives each (one colour per life), so that many balls still have bricks to hit for a while.
    const std::vector<std::string> colours = {"Sky", "Lime", "Amber", "Red"};
    nlohmann::json bricks = nlohmann::json::array();
    for (std::size_t first = 0; first < colours.size(); ++first) {
        nlohmann::json lives = nlohmann::json::array();
        for (std::size_t k = 0; k < colours.size(); ++k) {
            // Rotates the list by the brick's index: first = 1 gives Lime, Amber, Red, Sky.
            lives.push_back(colours[(first + k) % colours.size()]);
        }
        bricks.push_back({{"colors", lives}});
    }
    level["bricks"] = bricks;
    nlohmann::json layout = nlohmann::json::array();
    for (int row = 0; row < FIXTURE_ROWS; ++row) {
        // A whole row shares one number, cycling through 1 to 4 for the four brick kinds: row 3
        // gets 4 and row 4 gets 1 again.
        layout.push_back(nlohmann::json(std::vector<int>(FIXTURE_COLUMNS, 1 + row % 4)));
    }
    level["layout"] = layout;
    nlohmann::json world;
    // Ids run on from the shipped worlds, so the fixture neither takes a shipped world's place nor
    // leaves a gap.
    fixtureWorld = static_cast<int>(catalogue["worlds"].size()) + 1;
    world["id"] = fixtureWorld;
    world["levels"] = nlohmann::json::array({level});
    catalogue["worlds"].push_back(world);
    // Encrypted with the key from the shipped key resource, which the new folder links to. The
    // temporary stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(data / "levelData", std::ios::binary) << Scramble::Encrypt(catalogue.dump(), *key);
    return data.string();
}

FixtureLevel::~FixtureLevel()
{
    // The game goes first because its save folder lies under root; as a plain member it would
    // outlive the removal below.
    game.reset();
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

std::unique_ptr<FixtureLevel> StartFixtureLevel(const std::string& name, const std::filesystem::path& dataDir)
{
    auto level = std::make_unique<FixtureLevel>();
    // The process id keeps benchmarks running at the same time out of each other's folders.
    level->root = std::filesystem::temp_directory_path() / ("kelvane-bench-" + name + "-" + std::to_string(getpid()));
    const std::string bench = "kelvane_bench_" + name;
    int fixtureWorld = 0;
    const std::string resources = MakeFixtureDataDir(level->root, dataDir, fixtureWorld);
    if (resources.empty()) {
        std::fprintf(stderr, "%s: cannot read the shipped catalogue in %s\n", bench.c_str(), dataDir.c_str());
        return nullptr;
    }
    CommandLine options;
    options.headless = true;
    options.level = std::make_pair(fixtureWorld, 1);
    options.bot = "follow";
    options.dataDir = (level->root / "save").string();
    level->game = std::make_unique<Game>(options, [](const std::string&) {}, resources);
    Runtime& run = level->game->runtime();
    level->game->Start();
    const double step = run.time().fixedDeltaTime();
    bool launched = false;
    for (int i = 0; i < 1200 && !launched; ++i) {
        run.Frame(step);
        // IsInstanced is asked before instance() is used, since the early frames may run before
        // the play scene has its controller.
        launched = run.activeScene().buildIndex() == PlayScene::BUILD_INDEX && BallController::IsInstanced() &&
                   BallController::instance()->HasActiveBalls();
    }
    if (!launched) {
        std::fprintf(stderr, "%s: no ball was launched\n", bench.c_str());
        return nullptr;
    }
    const std::size_t bricks = GameManager::instance()->GetSpawnedBricksList().size();
    // A different count means that the game did not load the fixture level as built. Returning
    // null here also destroys level, which cleans up its folder.
    if (bricks != static_cast<std::size_t>(FIXTURE_COLUMNS * FIXTURE_ROWS)) {
        std::fprintf(stderr, "%s: level %d-1 has %zu bricks, not the fixture's %d\n", bench.c_str(), fixtureWorld,
                     bricks, FIXTURE_COLUMNS * FIXTURE_ROWS);
        return nullptr;
    }
    return level;
}

} // namespace kelvane::bench
