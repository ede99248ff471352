#pragma once
#include <filesystem>
#include <string>

namespace kelvane::bench {

// The 240-brick level (12 columns x 20 rows of bricks with four lives) is level 1 of a world that
// MakeFixtureDataDir adds after the shipped worlds.
inline constexpr int FIXTURE_COLUMNS = 12;
inline constexpr int FIXTURE_ROWS = 20;
inline constexpr int FIXTURE_BRICKS = FIXTURE_COLUMNS * FIXTURE_ROWS;

struct FixtureData {
    std::string resources; // the data folder; empty when the shipped catalogue cannot be read
    int world = 0;         // the fixture's world: one past the shipped ones
};

// A data folder under `root` (emptied first) that links every entry of the build's data folder
// `dataDir`, with the catalogue replaced by the shipped one plus the fixture world.
FixtureData MakeFixtureDataDir(const std::filesystem::path& root, const std::filesystem::path& dataDir);

} // namespace kelvane::bench
