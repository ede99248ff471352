#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "TempFolder.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/SceneLoader.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonHandler.h"
#include "ui/LevelSelectionMenu.h"
#include "ui/LevelSlot.h"
#include "ui/MainMenu.h"
#include "ui/MainMenuInterface.h"
#include "ui/SystemMessage.h"
#include "ui/SystemMessageController.h"
#include "ui/UiLog.h"

namespace kelvane::test {
namespace {

using Difficulty = SettingsManager::Difficulty;

struct Clear {
    Difficulty difficulty;
    int world;
    int level;
    int stars;
    bool perfect;
};

// Made before the run, which keeps its files there.
struct DataFolder {
    TempFolder m_folder;
};

// The main-menu scene as the game builds it, over the shipped catalogue (two worlds of ten levels) and a
// save made of `clears`.
class MainMenuScene : private DataFolder, public RunFixture {
protected:
    MainMenuScene() : RunFixture(Options(m_folder)) {}

    static Runtime::Options Options(const TempFolder& folder)
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = folder.path();
        return options;
    }

    void Open(const std::vector<Clear>& clears)
    {
        run->tagsAndLayers().LoadFromJson(*run->resources().LoadText("project.json"));
        for (int index : {1, 3}) {
            run->scenes().Register(index, "Scene" + std::to_string(index), [](Scene&) {});
        }
        UiLog::Of(*run).SetWriter([this](const std::string& line) { uiLog.push_back(line); });
        BuildAudioController(scene());
        DataManager& data = *DataManager::instance();
        for (const Clear& c : clears) {
            bool highscore = false;
            int previous = 0;
            data.saveData().GetDataSlot(c.difficulty).SetLevelCleared(c.world, c.level, c.stars, 100, 5, c.perfect,
                                                                       highscore, previous);
        }
        for (DataSlot& slot : data.saveData().dataSlots) {
            slot.OnAwake();
        }
        MainMenuInterface::Build(scene());
        main = scene().FindObjectsOfType<MainMenu>().front();
        Frames(100); // past the first fade-in (1.5 s)
    }

    LevelSelectionMenu& OpenLevelSelection()
    {
        EXPECT_TRUE(main->OpenLevelSelection());
        Frames(100);
        return *main->levelSelectionMenu;
    }

    int Count(const std::string& line) const { return static_cast<int>(std::count(uiLog.begin(), uiLog.end(), line)); }

    MainMenu* main = nullptr;
    std::vector<std::string> uiLog;
};

TEST_F(MainMenuScene, TheStartPressedTwiceOpensLevelSelectionOnce)
{
    Open({});
    EXPECT_TRUE(main->OpenLevelSelection());
    EXPECT_FALSE(main->OpenLevelSelection());
    Frames(100);
    EXPECT_FALSE(main->OpenLevelSelection()) << "level selection has the focus";
    EXPECT_EQ(main->activeMenu(), main->levelSelectionMenu.get());
    EXPECT_EQ(Count("screen LevelSelection open"), 1);
    EXPECT_FALSE(main->showRateButton()) << "a first launch shows no rate button";
}

TEST_F(MainMenuScene, SlotsShowTheSavedStarsPerfectMarksAndLocksInRowsOfThree)
{
    Open({{Difficulty::Easy, 1, 1, 3, true}, {Difficulty::Easy, 1, 2, 2, false}});
    LevelSelectionMenu& menu = OpenLevelSelection();
    ASSERT_EQ(menu.worldId(), 1);
    const auto& slots = menu.levelSlots();
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_TRUE(slots[0]->isPerfect());
    EXPECT_TRUE(slots[0]->perfectStarContainer->activeSelf());
    EXPECT_FALSE(slots[0]->starContainer->activeSelf());
    EXPECT_FALSE(slots[1]->isPerfect());
    EXPECT_EQ(slots[1]->litStars(), 2);
    EXPECT_TRUE(slots[1]->starContainer->activeSelf());
    EXPECT_FALSE(slots[2]->isLocked());
    EXPECT_FALSE(slots[2]->isPlayed());
    EXPECT_EQ(menu.newestUnplayedLevelSlot(), slots[2].get());
    for (std::size_t k = 3; k < slots.size(); ++k) {
        EXPECT_TRUE(slots[k]->isLocked()) << "1-" << k + 1;
        EXPECT_TRUE(slots[k]->lockSprite->activeSelf());
    }
    // Three rows of three centred at -2.5, then the tenth alone in the middle, in the smaller type.
    const auto& rows = menu.levelRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FLOAT_EQ(rows[0].node->transform().localPosition().x, -2.5f);
    EXPECT_FLOAT_EQ(rows[3].node->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(rows[3].node->transform().localPosition().y, -7.5f);
    EXPECT_FLOAT_EQ(slots[9]->numberText->fontSize, slots[0]->numberText->fontSize * 0.8f);
    EXPECT_EQ(slots[9]->numberText->text, "1-10");
}

TEST_F(MainMenuScene, LockedSlotsIgnoreClicksAndAnOpenOneStartsItsLevel)
{
    Open({});
    LevelSelectionMenu& menu = OpenLevelSelection();
    menu.levelSlots()[1]->buttonHandler->OnGamepadClick();
    EXPECT_FALSE(run->scenes().isLoading());
    menu.levelSlots()[0]->buttonHandler->OnGamepadClick();
    EXPECT_EQ(SceneLoader::SceneBuildIndex(), 3);
    EXPECT_TRUE(run->scenes().isLoading());
}

TEST_F(MainMenuScene, AnotherDifficultyWhoseNewestLevelIsInWorldTwoSlidesThere)
{
    std::vector<Clear> clears;
    for (int level = 1; level <= 10; ++level) {
        clears.push_back({Difficulty::Normal, 1, level, 3, false});
    }
    Open(clears);
    LevelSelectionMenu& menu = OpenLevelSelection();
    EXPECT_EQ(menu.worldId(), 1);
    menu.OnPressDifficultyButton();
    EXPECT_EQ(SettingsManager::instance()->difficulty(), Difficulty::Normal);
    EXPECT_TRUE(menu.levelSlots()[0]->isPlayed()) << "the grid shows the new difficulty's progress";
    Frames(60);
    EXPECT_EQ(menu.worldId(), 2);
    EXPECT_FALSE(menu.levelSlots()[0]->isLocked()) << "2-1 opens after 1-10";
}

TEST_F(MainMenuScene, AWorldChangeDuringAChangeIsRefused)
{
    Open({});
    LevelSelectionMenu& menu = OpenLevelSelection();
    EXPECT_FALSE(menu.OnPressPreviousWorldButton()) << "no world before the first";
    EXPECT_TRUE(menu.OnPressNextWorldButton());
    EXPECT_FALSE(menu.OnPressNextWorldButton());
    EXPECT_FALSE(menu.ChangeWorld(1, LevelSelectionMenu::FaderIndex::PREVIOUS_WORLD));
    Frames(60);
    EXPECT_EQ(menu.worldId(), 2);
    EXPECT_TRUE(menu.levelSlots()[0]->isLocked()) << "2-1 stays locked on a fresh save";
    EXPECT_FALSE(menu.OnPressNextWorldButton()) << "no world after the last";
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

TEST_F(MainMenuScene, ARequiredLevelClearedShowsTheRateButton)
{
    Open({{Difficulty::Hard, 1, 10, 1, false}});
    EXPECT_TRUE(main->showRateButton());
    EXPECT_NE(std::find_if(uiLog.begin(), uiLog.end(), [](const std::string& line) { return line.rfind("button Rate ", 0) == 0; }),
              uiLog.end());
}

TEST_F(MainMenuScene, TheBackKeyClosesLevelSelectionThenEndsTheRunFromTheMainMenu)
{
    Open({});
    LevelSelectionMenu& menu = OpenLevelSelection();
    main->OnBackKey();
    Frames(100);
    EXPECT_EQ(main->activeMenu(), main);
    EXPECT_FALSE(menu.gameObject().activeSelf());
    EXPECT_EQ(Count("screen LevelSelection closed"), 1);
    EXPECT_EQ(Count("screen Main open"), 2);
    EXPECT_FALSE(run->quitRequested());
    main->OnBackKey(); // no quit menu in this game yet: the back key on the main menu ends the run
    EXPECT_TRUE(run->quitRequested());
}

TEST_F(MainMenuScene, AnOpenMessageTakesTheBackKeyFirstAndTheStartWaits)
{
    Open({});
    SystemMessage::Build(scene(), true).OpenErrorMessage("Saved game could not be read");
    Frames(60);
    ASSERT_TRUE(SystemMessageController::instance()->IsActive());
    EXPECT_FALSE(main->OpenLevelSelection()) << "no level selection under an open message";
    main->OnBackKey();
    Frames(60);
    EXPECT_FALSE(SystemMessageController::instance()->IsActive()) << "the back key closed the message";
    EXPECT_FALSE(run->quitRequested()) << "and nothing else";
    EXPECT_EQ(main->activeMenu(), main);
    EXPECT_TRUE(main->OpenLevelSelection());
}

} // namespace
} // namespace kelvane::test
