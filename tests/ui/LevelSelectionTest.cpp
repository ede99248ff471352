// The level selection of the main menu: its slots, locks, worlds, the hand on the world bar and the backdrop.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "MainMenuFixture.h"

namespace kelvane::test {
namespace {

using namespace main_menu_test;

// The first press starts the change and the second follows before a frame has run, so it must be
// refused while the change is still under way. The third comes after 100 frames, when level
// selection itself has the focus. The single line in the UI log shows that neither refused press
// opened the screen again.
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
    // 1-1 is cleared with a perfect three stars and 1-2 with a plain two. That leaves 1-3 as the
    // newest unplayed level and 1-4 to 1-10 locked. Slot index is level number minus one, so
    // slots[2] is 1-3.
    Open({{Difficulty::Easy, 1, 1, 3, true}, {Difficulty::Easy, 1, 2, 2, false}});
    LevelSelectionMenu& menu = OpenLevelSelection();
    ASSERT_EQ(menu.worldId(), 1);
    const auto& slots = menu.levelSlots();
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_TRUE(slots[0]->isPerfect());
    // A perfect level shows its own container in place of the ordinary star row, so exactly one of
    // the two may be active.
    EXPECT_TRUE(slots[0]->perfectStarContainer->activeSelf());
    EXPECT_FALSE(slots[0]->starContainer->activeSelf());
    EXPECT_FALSE(slots[1]->isPerfect());
    EXPECT_EQ(slots[1]->litStars(), 2);
    EXPECT_TRUE(slots[1]->starContainer->activeSelf());
    // The lit stars stand out from the slot, which wears the difficulty's colour; the third is unlit.
    ASSERT_EQ(slots[1]->stars.size(), 3u);
    EXPECT_EQ(slots[1]->stars[0]->color, glm::vec4(1.0f));
    EXPECT_EQ(slots[1]->stars[1]->color, glm::vec4(1.0f));
    EXPECT_EQ(slots[1]->stars[2]->color, slots[1]->starInactiveColor);
    EXPECT_FALSE(slots[2]->isLocked());
    EXPECT_FALSE(slots[2]->isPlayed());
    EXPECT_EQ(menu.newestUnplayedLevelSlot(), slots[2].get());
    for (std::size_t k = 3; k < slots.size(); ++k) {
        EXPECT_TRUE(slots[k]->isLocked()) << "1-" << k + 1;
        EXPECT_TRUE(slots[k]->lockSprite->activeSelf());
    }
    // Three rows of three centred at -2.5, then the tenth alone in the middle, in the smaller type.
    const auto& rows = menu.levelRows();
    // Ten slots in rows of three fill three rows and leave one over, which makes four.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FLOAT_EQ(rows[0].node->transform().localPosition().x, -2.5f);
    EXPECT_FLOAT_EQ(rows[3].node->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(rows[3].node->transform().localPosition().y, -7.5f);
    EXPECT_FLOAT_EQ(slots[9]->numberText->fontSize, slots[0]->numberText->fontSize * 0.8f);
    EXPECT_EQ(slots[9]->numberText->text, "1-10");
}

// The locked slot has to be clicked first: once the open one has started a load, isLoading() stays
// true and could no longer show that the locked click was ignored. No frames run in between, so
// each click is judged by its immediate effect.
TEST_F(MainMenuScene, LockedSlotsIgnoreClicksAndAnOpenOneStartsItsLevel)
{
    Open({});
    LevelSelectionMenu& menu = OpenLevelSelection();
    menu.levelSlots()[1]->buttonHandler->OnGamepadClick();
    EXPECT_FALSE(run->scenes().isLoading());
    menu.levelSlots()[0]->buttonHandler->OnGamepadClick();
    // The fixture registers an empty scene under index 3, so the load has a target without
    // building a real level.
    EXPECT_EQ(SceneLoader::SceneBuildIndex(), 3);
    EXPECT_TRUE(run->scenes().isLoading());
}

// An empty catalogue and one of a single world: nothing to browse, nothing divides by zero.
class NothingToBrowse : public MainMenuScene {
protected:
    // Swaps the catalogue, then opens level selection on it. The swap must come before Open(),
    // which builds the menu whose slots are made from the catalogue's levels. A failed ASSERT
    // returns from this function only, so a test that adds steps after the call would still run
    // them.
    void Check(const char* json, int slots)
    {
        std::string error;
        auto catalogue = LevelData::Parse(json, &error);
        ASSERT_TRUE(catalogue) << error;
        LevelData& shipped = DataManager::instance()->levelData();
        // Assigned into the DataManager's own object, so whoever reaches the catalogue through the
        // manager sees the new one. OnAwake() then has to run again, because the manager's
        // catalogue now holds freshly parsed content.
        shipped = std::move(*catalogue);
        shipped.OnAwake();
        Open({});
        LevelSelectionMenu& menu = OpenLevelSelection();
        int shown = 0;
        // Counts active slots and not the size of the list, since a menu may hold more slots than
        // the shown world uses.
        for (const Ref<LevelSlot>& slot : menu.levelSlots()) {
            shown += slot->gameObject().activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, slots);
        EXPECT_FALSE(menu.isWorldIndicatorShown());
        EXPECT_FALSE(menu.nextWorldButtonContainer->activeSelf());
        EXPECT_FALSE(menu.previousWorldButtonContainer->activeSelf());
        EXPECT_FALSE(menu.OnPressNextWorldButton());
        Frames(30); // quick travel and the sheen run over it
    }
};

TEST_F(NothingToBrowse, AnEmptyCatalogueShowsNoSlotsArrowsOrBar) { Check(R"({"worlds": []})", 0); }

TEST_F(NothingToBrowse, OneWorldShowsItsLevelsWithNoBarOrArrows)
{
    Check(R"({"worlds": [{"id": 1, "levels": [{"id": 1, "bricks": [{"color": "Red"}], "layout": [[1, 1]]}]}]})", 1);
}

// Each slot index is first seen open and then locked: index 0 goes from 1-1 to 2-1, index 1 from
// 1-2 at Easy to 1-2 at Normal. A slot that kept its earlier click state would start a level here.
TEST_F(MainMenuScene, LockedSlotsStayShutAfterAWorldOrDifficultyChange)
{
    Open({{Difficulty::Easy, 1, 1, 3, false}});
    LevelSelectionMenu& menu = OpenLevelSelection();
    ASSERT_TRUE(menu.OnPressNextWorldButton());
    // The world change has to end before the next button press, as a change asked for during
    // another is refused.
    Frames(60);
    ASSERT_EQ(menu.worldId(), 2);
    ASSERT_TRUE(menu.levelSlots()[0]->isLocked());
    menu.levelSlots()[0]->buttonHandler->OnGamepadClick();
    EXPECT_FALSE(run->scenes().isLoading()) << "2-1 is locked";
    ASSERT_TRUE(menu.OnPressPreviousWorldButton());
    Frames(60);
    menu.OnPressDifficultyButton(); // Normal: only 1-1 is open
    Frames(60);
    ASSERT_EQ(menu.worldId(), 1);
    ASSERT_TRUE(menu.levelSlots()[1]->isLocked());
    menu.levelSlots()[1]->buttonHandler->OnGamepadClick();
    EXPECT_FALSE(run->scenes().isLoading()) << "1-2 is locked at Normal";
    // The closing click on an open slot proves that the buttons still work, so the two ignored
    // clicks above were down to the locks.
    menu.levelSlots()[0]->buttonHandler->OnGamepadClick();
    EXPECT_TRUE(run->scenes().isLoading());
}

// Easy has no clears, so level selection opens on world 1. Normal has all of world 1 cleared, so
// its newest level is 2-1 and the difficulty button has to bring the menu there.
TEST_F(MainMenuScene, AnotherDifficultyWhoseNewestLevelIsInWorldTwoSlidesThere)
{
    std::vector<Clear> clears;
    for (int level = 1; level <= 10; ++level) {
        clears.push_back({Difficulty::Normal, 1, level, 3, false});
    }
    Open(clears);
    RateUsMessage* prompt = OpenRatePrompt();
    ASSERT_NE(prompt, nullptr) << "1-10 is cleared: the rate prompt asks first";
    // The prompt has to go first: level selection does not open under an open message.
    prompt->OnRemindLater();
    Frames(2);
    LevelSelectionMenu& menu = OpenLevelSelection();
    EXPECT_EQ(menu.worldId(), 1);
    menu.OnPressDifficultyButton();
    EXPECT_EQ(SettingsManager::instance()->difficulty(), Difficulty::Normal);
    // Checked before any frame runs: 1-1 is played at Normal but not at Easy, so the slots must
    // have been refreshed at once. The world id is read only after the slide has had its 60
    // frames.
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
    // Asks for a change directly, past the arrow buttons, to show that ChangeWorld() itself
    // refuses while another change runs.
    EXPECT_FALSE(menu.ChangeWorld(1, LevelSelectionMenu::FaderIndex::PREVIOUS_WORLD));
    Frames(60);
    EXPECT_EQ(menu.worldId(), 2);
    EXPECT_TRUE(menu.levelSlots()[0]->isLocked()) << "2-1 stays locked on a fresh save";
    const int last = DataManager::instance()->levelData().WORLD_ID_MAX;
    // The loop also ends when a press is refused, so a wrong refusal fails the check below instead
    // of looping forever. When world 2 is already the last, the body is skipped.
    while (menu.worldId() < last && menu.OnPressNextWorldButton()) {
        Frames(60);
    }
    EXPECT_EQ(menu.worldId(), last);
    EXPECT_FALSE(menu.OnPressNextWorldButton()) << "no world after the last";
}

// A catalogue of worlds that are not all ten levels long: ten, then four.
std::string ShortSecondWorldCatalogue()
{
    std::string worlds;
    for (const int levels : {10, 4}) {
        std::string entries;
        for (int level = 1; level <= levels; ++level) {
            // The comma goes in front of every entry but the first, which leaves no trailing comma
            // in the JSON.
            entries += std::string(entries.empty() ? "" : ",") + R"({"id": )" + std::to_string(level) +
                       R"(, "bricks": [{"color": "Red"}], "layout": [[1, 1]]})";
        }
        // The whole right side is built before it is appended, so both empty() tests see the same
        // state: the first pass writes id 1 without a comma, the second a comma and id 2. The ids
        // hold for exactly two worlds.
        worlds += std::string(worlds.empty() ? "" : ",") + R"({"id": )" +
                  std::to_string(worlds.empty() ? 1 : 2) + R"(, "levels": [)" + entries + "]}";
    }
    return R"({"worlds": [)" + worlds + "]}";
}

// The grid, the world browser, the star counter and the all-stars test count the catalogue's levels,
// whatever their number per world.
TEST_F(MainMenuScene, AWorldOfFourLevelsShowsFourSlotsAndTheTotalsCountItsLevels)
{
    std::vector<Clear> clears;
    for (int level = 1; level <= 10; ++level) {
        clears.push_back({Difficulty::Easy, 1, level, 3, false});
    }
    for (int level = 1; level <= 3; ++level) {
        clears.push_back({Difficulty::Easy, 2, level, 3, false});
    }
    std::string error;
    auto catalogue = LevelData::Parse(ShortSecondWorldCatalogue(), &error);
    ASSERT_TRUE(catalogue) << error;
    LevelData& shipped = DataManager::instance()->levelData();
    // Replaced before Open(), so that the saved clears and the menu both meet the fourteen-level
    // catalogue.
    shipped = std::move(*catalogue);
    shipped.OnAwake();
    Open(clears);
    // The clears include 1-10, which can bring up the rate prompt. It is dismissed if it is there,
    // since it would block level selection.
    if (RateUsMessage* prompt = OpenRatePrompt()) {
        prompt->OnRemindLater();
        Frames(2);
    }
    LevelSelectionMenu& menu = OpenLevelSelection();
    EXPECT_EQ(menu.worldId(), 2) << "the newest unplayed level is 2-4";
    ASSERT_EQ(menu.levelSlots().size(), 10u) << "slots for the longest world";
    int shown = 0;
    for (const Ref<LevelSlot>& slot : menu.levelSlots()) {
        // Ten slots exist for world 1's sake; in world 2 six of them must be inactive.
        shown += slot->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 4);
    EXPECT_FALSE(menu.levelSlots()[3]->isLocked()) << "2-4 opens after 2-3";
    EXPECT_EQ(menu.levelSlots()[3]->numberText->text, "2-4");
    ASSERT_EQ(menu.levelRows().size(), 4u);
    EXPECT_TRUE(menu.levelRows()[1].node->activeSelf()) << "2-4 alone on the second row";
    EXPECT_FALSE(menu.levelRows()[2].node->activeSelf());
    EXPECT_FALSE(menu.nextWorldButtonContainer->activeSelf()) << "world 2 is the last";
    ASSERT_NE(menu.starCounterText.get(), nullptr);
    // Thirteen clears at three stars make 39, and ten plus four levels at three stars make 42.
    // Counting ten levels for each world would give 60.
    EXPECT_EQ(menu.starCounterText->text, "39/42");

    DataSlot& slot = DataManager::instance()->saveData().GetDataSlot(Difficulty::Easy);
    EXPECT_FALSE(slot.AreAllStarsAcquired(false));
    bool highscore = false;
    int previous = 0;
    // Clears 2-4, the one level left, directly in the save slot. The same all-stars question that
    // was false before must now be true.
    slot.SetLevelCleared(2, 4, 3, 100, 5, false, highscore, previous);
    EXPECT_TRUE(slot.AreAllStarsAcquired(false)) << "fourteen levels, all at three stars";
    EXPECT_EQ(slot.GetNewestUnplayedLevel().worldId, 2);
    // A level id of -1 means that no unplayed level remains; the world id still names the last
    // world, 2.
    EXPECT_EQ(slot.GetNewestUnplayedLevel().levelId, -1) << "nothing left to play";
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

using namespace main_menu_test;

// At least three worlds (copies of the last one added while there are fewer) and a save whose newest
// playable level is 3-1.
std::vector<Clear> ThreeWorldsWithTheThirdReached()
{
    LevelData& catalogue = DataManager::instance()->levelData();
    // Ids run on from the size: with two worlds present the copy gets id 3. Changing the id on a
    // copy leaves the world it came from as it was.
    while (catalogue.worlds->size() < 3) {
        LevelData::World copy = catalogue.worlds->back();
        copy.id = static_cast<int>(catalogue.worlds->size()) + 1;
        catalogue.worlds->push_back(copy);
    }
    catalogue.OnAwake();
    std::vector<Clear> clears;
    // Twenty clears, 1-1 to 2-10, put the newest playable level at 3-1. This counts on the first
    // two worlds having ten levels each.
    for (int world = 1; world <= 2; ++world) {
        for (int level = 1; level <= 10; ++level) {
            clears.push_back({Difficulty::Easy, world, level, 3, false});
        }
    }
    return clears;
}

TEST_F(MainMenuScene, TheHandShowsTheBarOnceTheThirdWorldIsReachedUntilThePlayerHasUsedIt)
{
    // The argument is evaluated before Open() starts, so the third world is in the catalogue by
    // the time the menu is built.
    Open(ThreeWorldsWithTheThirdReached());
    if (RateUsMessage* prompt = OpenRatePrompt()) {
        prompt->OnRemindLater();
    }
    // Opened directly and not through OpenLevelSelection(), whose 100 frames would run on into the
    // hand's animation and lose its start.
    ASSERT_TRUE(main->OpenLevelSelection());
    LevelSelectionMenu& menu = *main->levelSelectionMenu;
    GameObject& hand = *menu.worldSelectorHand;
    Frames(45); // the main menu's fade-out (0.7 s): level selection is on and fading in
    EXPECT_TRUE(menu.isTutorialRunning());
    EXPECT_FALSE(hand.activeSelf()) << "it waits for the menu to stop moving";
    int frames = 0;
    // Steps one frame at a time so that the timings below count from the frame the hand appears.
    // The cap of 120 frames, two seconds, ends the wait if it never does.
    while (!hand.activeSelf() && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(hand.activeSelf());
    EXPECT_FALSE(menu.IsAnimationRunning());
    const Bounds bar = menu.inactiveWorldIndicator->bounds();
    EXPECT_NEAR(hand.transform().position().x, bar.min().x, 0.01f) << "from the bar's left edge";
    // 20 frames are a third of a second, about half of the 0.65 s fade-in, so the alpha must lie
    // strictly between its ends.
    Frames(20);
    const SpriteRenderer* piece = hand.GetComponentsInChildren<SpriteRenderer>(true).front();
    EXPECT_GT(piece->color.a, 0.0f);
    EXPECT_LT(piece->color.a, 1.0f) << "fading in";
    // 20 and 19 frames make the 0.65 s of the fade-in, and 30 more the first sweep. The tolerance
    // of a tenth of the bar's width allows for a frame or so of drift.
    Frames(19 + 30); // the rest of the fade-in (0.65 s) and the first sweep (0.5 s)
    EXPECT_NEAR(hand.transform().position().x, bar.max().x, 0.1f * (bar.max().x - bar.min().x))
        << "at the bar's right edge";
    // The first 60 frames cover the two remaining sweeps of half a second, the other 60 the
    // fade-out.
    Frames(60 + 60);
    EXPECT_FALSE(hand.activeSelf()) << "swept right, left, right, then faded out";
    EXPECT_FALSE(menu.isTutorialRunning());

    // Once the player has travelled by the bar, the hand stays away.
    main->OnBackKey();
    Frames(100);
    SettingsManager::instance()->SetHideWorldSelectorTutorial(true);
    ASSERT_TRUE(main->OpenLevelSelection());
    Frames(45);
    // Without this check, a menu that had not opened yet would also pass as one without a hand.
    // The same 45 frames had the tutorial running the first time.
    ASSERT_TRUE(menu.gameObject().activeSelf());
    EXPECT_FALSE(menu.isTutorialRunning());
}

TEST_F(MainMenuScene, NoHandWhileTheNewestLevelIsInTheFirstTwoWorlds)
{
    Open({{Difficulty::Easy, 1, 1, 3, false}});
    LevelSelectionMenu& menu = OpenLevelSelection();
    // The bar is shown, so the hand is missing because of the world reached and not for want of a
    // bar to point at.
    EXPECT_TRUE(menu.isWorldIndicatorShown());
    EXPECT_FALSE(menu.isTutorialRunning());
    EXPECT_FALSE(menu.worldSelectorHand->activeSelf());
}

// The perfect tiles' sheen offset runs down one texture height a second while the menu shows, and starts
// again from half a height when the menu closes or the world changes.
TEST_F(MainMenuScene, ThePerfectSheenScrollsAndRestartsOnClosing)
{
    Open({{Difficulty::Easy, 1, 1, 3, true}});
    LevelSelectionMenu& menu = OpenLevelSelection();
    Material& glow = *menu.perfectStarGlowMaterial;
    EXPECT_EQ(&menu.levelSlots()[0]->perfectGlow->material(), &glow) << "every slot shares the menu's material";
    const float before = glow.textureOffset.y;
    Frames(6);
    const float after = glow.textureOffset.y;
    EXPECT_GE(after, 0.0f);
    EXPECT_LT(after, 1.0f);
    // The offset falls and wraps into 0 to 1, so a plain difference can be negative. From 0.05 to
    // 0.95 it is -0.9; taking away its floor, -1, gives the 0.1 really moved. Six frames at one
    // height a second are that same 0.1.
    const float moved = before - after - std::floor(before - after); // wrapped
    EXPECT_NEAR(moved, 0.1f, 0.01f);
    main->OnBackKey();
    // Read before another frame runs, so closing itself must reset the offset, not the end of the
    // fade-out.
    EXPECT_FLOAT_EQ(glow.textureOffset.y, -0.5f * glow.textureScale.y);
    Frames(100);
    EXPECT_FLOAT_EQ(glow.textureOffset.y, -0.5f * glow.textureScale.y) << "still while the menu is away";
}

// The backdrop wears the shown world's design: the newest playable world's on the main menu already,
// then each world's as level selection changes worlds.
TEST_F(MainMenuScene, TheBackdropFollowsTheWorld)
{
    std::vector<Clear> clears;
    for (int level = 1; level <= 10; ++level) {
        clears.push_back({Difficulty::Easy, 1, level, 3, false});
    }
    Open(clears);
    if (RateUsMessage* prompt = OpenRatePrompt()) {
        prompt->OnRemindLater();
    }
    LevelSelectionMenu& menu = *main->levelSelectionMenu;
    ASSERT_EQ(menu.backgroundMaterials.size(), 2u);
    ASSERT_GE(menu.backgroundTextures.size(), 2u) << "a design per world";
    // Reads the materials afresh at each call, so one lambda serves before and after the world
    // change. The size check above keeps its two indices in range.
    const auto shown = [&menu] { return std::vector<std::string>{menu.backgroundMaterials[0]->texture, menu.backgroundMaterials[1]->texture}; };
    EXPECT_EQ(shown(), menu.backgroundTextures[1].textures) << "the main menu, before level selection opened";
    // If both worlds had the same design, the comparisons in this test could not tell a change of
    // backdrop from none.
    EXPECT_NE(menu.backgroundTextures[0].textures, menu.backgroundTextures[1].textures);
    ASSERT_TRUE(main->OpenLevelSelection());
    Frames(100);
    EXPECT_TRUE(menu.OnPressPreviousWorldButton());
    Frames(60);
    EXPECT_EQ(menu.worldId(), 1);
    EXPECT_EQ(shown(), menu.backgroundTextures[0].textures);
    // Any world id picks a design, the ones below the first too.
    EXPECT_EQ(LevelSelectionMenu::BackgroundDesignIndex(3, 2), 0);
    // Design index is the world id less one, wrapped into the number of designs. World 0 gives -1,
    // which must wrap to 1, while C++'s % alone would leave -1; world -2 gives -3 and wraps to 1
    // as well.
    EXPECT_EQ(LevelSelectionMenu::BackgroundDesignIndex(0, 2), 1);
    EXPECT_EQ(LevelSelectionMenu::BackgroundDesignIndex(-2, 2), 1);
    // With no designs at all the answer is 0, and the wrap must not divide by zero.
    EXPECT_EQ(LevelSelectionMenu::BackgroundDesignIndex(5, 0), 0);
}

TEST_F(MainMenuScene, TheSettingsIconTurnsAQuarterASecondAndTheSubMenusAreAwakeBeforeTheyOpen)
{
    bool awakeBeforeOpening = false;
    // The callback runs after the scene is built and before its first frames, and Open() has
    // already set `main` by then.
    Open({}, [this, &awakeBeforeOpening] {
        // Level selection makes its slots when it wakes.
        awakeBeforeOpening = !main->levelSelectionMenu->levelSlots().empty() &&
                             !main->levelSelectionMenu->gameObject().activeSelf() &&
                             !main->settingsMenu->gameObject().activeSelf();
    });
    EXPECT_TRUE(awakeBeforeOpening);
    EXPECT_EQ(Count("screen LevelSelection open"), 0) << "waking is not opening";
    Transform& icon = main->settingsIconRotableTransform->transform();
    const float before = icon.localEulerAngles().z;
    Frames(20); // a third of a second
    float turned = icon.localEulerAngles().z - before;
    // Brings the difference into -180 to 180, as the angle may pass through zero: from 10 to 340
    // degrees reads as 330 and becomes -30, the third of a quarter turn expected here.
    turned -= 360.0f * std::round(turned / 360.0f);
    EXPECT_NEAR(turned, -30.0f, 1.0f);
}

} // namespace
} // namespace kelvane::test
