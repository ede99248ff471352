#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/storage/JsonDocument.h"
#include "progress/DataManager.h"
#include "progress/Scramble.h"

namespace kelvane::test {
namespace {

std::string Key()
{
    std::ifstream in(std::string(KELVANE_DATA_DIR) + "/" + Scramble::KEY_RESOURCE);
    std::ostringstream text;
    text << in.rdbuf();
    return Scramble::KeyFromResourceText(text.str()).value_or("");
}

// The game as started from the command line over a save holding `coins`, with a script of taps; the
// screens the ui log names and the save file decoded afterwards.
class UpgradesMenuRun : public ::testing::Test {
protected:
    void Run(int coins, const std::string& script, double seconds)
    {
        data.WriteFile(DataManager::SaveFileName, Scramble::Encrypt("{\"coins\":" + std::to_string(coins) + "}", Key()));
        data.WriteFile("script.txt", script);
        CommandLine options;
        options.headless = true;
        options.dataDir = data.path();
        options.inputScript = data / "script.txt";
        options.uiLog = data / "ui.log";
        {
            Game game(options, [](const std::string&) {});
            EXPECT_TRUE(game.Start());
            Runtime& run = game.runtime();
            for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
                run.Frame(run.time().fixedDeltaTime());
            }
        }
        EventHandler::ClearAll();
        std::istringstream lines(data.ReadFile("ui.log"));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("screen ", 0) == 0) {
                screens.push_back(line);
            }
        }
        const std::optional<std::string> plain = Scramble::Decrypt(data.ReadFile(DataManager::SaveFileName), Key());
        ASSERT_TRUE(plain.has_value());
        saved = JsonDocument::Parse(*plain).value_or(nlohmann::json());
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(screens.begin(), screens.end(), line)); }
    int SavedLevel(int type) const
    {
        for (const auto& upgrade : saved.value("purchasedUpgrades", nlohmann::json::array())) {
            if (upgrade.value("type", -1) == type) {
                return upgrade.value("level", -1);
            }
        }
        return 0;
    }

    TempFolder data;
    std::vector<std::string> screens;
    nlohmann::json saved;
};

TEST_F(UpgradesMenuRun, TheFirstCoinMagnetLevelIsBoughtFromTheMainMenu)
{
    // Skills is the third tab; the coin magnet its first slot, 150 coins for its first level.
    Run(150, "6 tap-button Upgrades\n8 tap-button Tab2\n9 tap-button Slot0\n10 tap-button Purchase\n11 tap-button Back\n", 13.0);
    EXPECT_EQ(Count("screen Upgrades open"), 1);
    EXPECT_EQ(Count("screen Upgrades closed"), 1);
    EXPECT_EQ(Count("screen Main open"), 2) << "back on the main menu";
    EXPECT_EQ(SavedLevel(8), 1);
    EXPECT_EQ(saved.value("coins", -1), 0);
    EXPECT_EQ(saved.value("totalCoinsSpent", -1), 150);
}

TEST_F(UpgradesMenuRun, APadAloneBuysItToo)
{
    // The pad counts from the controller's check at 2 s. On the main menu the highlight starts on
    // Settings; in the shop on the first tab, then the slots' rows, the purchase button, back.
    Run(150,
        "0.1 pad-connect \"Xbox 360 Controller\"\n"
        "6.0 pad right\n6.5 pad a\n"           // Upgrades
        "9.0 pad right\n9.5 pad right\n10.0 pad a\n" // Skills
        "11.0 pad down\n11.5 pad a\n"           // the coin magnet
        "12.5 pad down\n13.0 pad a\n"           // buy
        "14.0 pad b\n",                          // back to the main menu
        16.5);
    EXPECT_EQ(Count("screen Upgrades open"), 1);
    EXPECT_EQ(Count("screen Upgrades closed"), 1);
    EXPECT_EQ(Count("screen Main open"), 2);
    EXPECT_EQ(SavedLevel(8), 1);
    EXPECT_EQ(saved.value("coins", -1), 0);
}

TEST_F(UpgradesMenuRun, APadOpensThePowerUpsLeavesByTheirBackButtonAndSaysNoToQuitting)
{
    // Settings, upgrades, power-ups on the main menu's row; the power-ups' grid is their back button.
    Run(0,
        "0.1 pad-connect \"Xbox 360 Controller\"\n"
        "6.0 pad right\n6.3 pad right\n6.6 pad a\n"
        "9.5 pad a\n"
        "12.0 pad b\n13.5 pad a\n", // on the main menu B asks before quitting; A on "no" stays
        15.5);
    EXPECT_EQ(Count("screen PowerUps open"), 1);
    EXPECT_EQ(Count("screen PowerUps closed"), 1);
    EXPECT_EQ(Count("screen Quit open"), 1);
    EXPECT_EQ(Count("screen Quit closed"), 1);
    EXPECT_EQ(Count("screen Main open"), 3);
}

TEST_F(UpgradesMenuRun, ThePowerUpsMenuOpensAndBackReturns)
{
    Run(0, "6 tap-button PowerUps\n9 tap-button Back\n", 11.0);
    EXPECT_EQ(Count("screen PowerUps open"), 1);
    EXPECT_EQ(Count("screen PowerUps closed"), 1);
    EXPECT_EQ(Count("screen Main open"), 2);
}

} // namespace
} // namespace kelvane::test
