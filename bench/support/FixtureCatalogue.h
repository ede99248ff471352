#pragma once
#include <filesystem>
#include <string>

namespace kelvane::bench {

// The 240-brick level (12 columns x 20 rows of bricks with four lives) is level 1 of a world that
// MakeFixtureDataDir adds after the shipped worlds, numbered next after the last of them.
inline constexpr int FIXTURE_COLUMNS = 12;
inline constexpr int FIXTURE_ROWS = 20;

// A data folder under `root` (emptied first) that links every entry of the build's data folder
// `dataDir`, with the catalogue replaced by the shipped one plus the fixture world, whose id goes to
// `fixtureWorld`. Returns the folder, or empty when the shipped catalogue cannot be read.
std::string MakeFixtureDataDir(const std::filesystem::path& root, const std::filesystem::path& dataDir, int& fixtureWorld);

} // namespace kelvane::bench
