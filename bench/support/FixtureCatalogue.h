#pragma once
#include <filesystem>
#include <string>

namespace kelvane::bench {

// The world of the 240-brick level (12 columns x 20 rows of bricks with four lives, level 1) that
// MakeFixtureDataDir adds after the shipped worlds.
inline constexpr int FIXTURE_WORLD = 3;
inline constexpr int FIXTURE_COLUMNS = 12;
inline constexpr int FIXTURE_ROWS = 20;

// A data folder under `root` (emptied first) that links every entry of the build's data folder
// `dataDir`, with the catalogue replaced by the shipped one plus the fixture world. Returns the
// folder, or empty when the shipped catalogue cannot be read.
std::string MakeFixtureDataDir(const std::filesystem::path& root, const std::filesystem::path& dataDir);

} // namespace kelvane::bench
