#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"

namespace kelvane::bench {

// The 240-brick level (12 columns x 20 rows of bricks with four lives) is level 1 of a world that
// MakeFixtureDataDir adds after the shipped worlds, numbered next after the last of them.
inline constexpr int FIXTURE_COLUMNS = 12;
inline constexpr int FIXTURE_ROWS = 20;

// A data folder under `root` (emptied first) that links every entry of the build's data folder
// `dataDir`, with the catalogue replaced by the shipped one plus the fixture world, whose id goes to
// `fixtureWorld`. Returns the folder, or empty when the shipped catalogue cannot be read.
std::string MakeFixtureDataDir(const std::filesystem::path& root, const std::filesystem::path& dataDir, int& fixtureWorld);

// The fixture level played headless by the follow bot, in a data folder of this run's own
// ("kelvane-bench-NAME-PID" under the temporary folder, so two runs at once never share one), removed
// when it goes.
struct FixtureLevel {
    std::filesystem::path root;
    std::unique_ptr<Game> game;
    ~FixtureLevel();
};

// The fixture level (from the build's data folder `dataDir`) started and played until its first ball is launched; null (after a line on standard
// error, under the benchmark's `name`) when the catalogue cannot be read, no ball was launched, or the
// level is not the fixture's 240 bricks (some other, quickly cleared level would be measured).
std::unique_ptr<FixtureLevel> StartFixtureLevel(const std::string& name, const std::filesystem::path& dataDir);

} // namespace kelvane::bench
