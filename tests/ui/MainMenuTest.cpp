/*
 * Drives the main menu through the MainMenuScene fixture and checks its rate button and prompt,
 * gamepad hints, back key, quit question, cloud-load message and fade. A test first calls Open()
 * with the clears its save should hold, then presses buttons or keys and runs frames so that fades
 * can end. Results are read from the live objects, the recorded UI log and analytics events, the
 * kept store links and the text of the save file. Open messages sit above the menus: they get the
 * back key and the pad first, and only the topmost one answers its buttons.
 */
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

TEST_F(MainMenuScene, ARequiredLevelClearedShowsTheRateButton)
{
    // One star at Hard is enough: what counts is that 1-10 is cleared, not how well or at which
    // difficulty.
    Open({{Difficulty::Hard, 1, 10, 1, false}});
    EXPECT_TRUE(main->showRateButton());
    EXPECT_NE(std::find_if(uiLog.begin(), uiLog.end(), [](const std::string& line) { return line.rfind("button Rate ", 0) == 0; }),
              uiLog.end());
}

TEST_F(MainMenuScene, TheGamepadInfoShowsOnlyWithAPadAndFadesWithTheMenu)
{
    // The injector is added before Open(), so the menu comes up with an input source but no pad
    // connected to it.
    InputInjector& pad = InputInjector::AddHeadlessInput(*run);
    Open({});
    ASSERT_TRUE(main->gamepadInfoContainer);
    Transform* hints = main->gamepadInfoContainer->transform().Find("Hints");
    ASSERT_NE(hints, nullptr);
    EXPECT_FALSE(hints->gameObject().activeSelf()) << "no pad, no hints";
    pad.PadConnect("PS4 Controller");
    Frames(1);
    // Looks for the pad at once, so the test need not depend on when the controller would next
    // check by itself.
    GamepadController::instance()->CheckConnection();
    EXPECT_TRUE(hints->gameObject().activeSelf());
    const std::vector<TextRenderer*> captions = hints->gameObject().GetComponentsInChildren<TextRenderer>();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_FLOAT_EQ(captions.front()->color.a, 1.0f) << "faded in with the menu";
    for (const GamepadButtonSprite* glyph : hints->gameObject().GetComponentsInChildren<GamepadButtonSprite>()) {
        // The glyph must still be one of the pad shapes, so that an empty or unrelated texture
        // does not pass the check that it is not PadA.
        EXPECT_EQ(glyph->gameObject().GetComponent<SpriteRenderer>()->sprite.texture.rfind("shape:Pad", 0), 0u);
        EXPECT_NE(glyph->gameObject().GetComponent<SpriteRenderer>()->sprite.texture, "shape:PadA") << "PlayStation glyphs";
    }
    EXPECT_TRUE(main->settingsButton->isGamepadHighlighted()) << "the main menu's first button is lit";
    OpenLevelSelection();
    // The caption pointers collected earlier are read again: the same objects must have followed
    // the menu's fade from 1 to 0.
    EXPECT_FLOAT_EQ(captions.front()->color.a, 0.0f) << "faded out with the menu";
    EXPECT_FALSE(main->settingsButton->isGamepadHighlighted()) << "level selection has the pad";
}

TEST_F(MainMenuScene, TheBackKeyClosesLevelSelectionThenAsksBeforeQuitting)
{
    Open({});
    LevelSelectionMenu& menu = OpenLevelSelection();
    main->OnBackKey();
    Frames(100);
    EXPECT_EQ(main->activeMenu(), main);
    EXPECT_FALSE(menu.gameObject().activeSelf());
    EXPECT_EQ(Count("screen LevelSelection closed"), 1);
    // The first line comes from the menu's own opening, the second from its return after level
    // selection closed.
    EXPECT_EQ(Count("screen Main open"), 2);

    auto* quit = dynamic_cast<QuitMenu*>(main->quitMenu.get());
    ASSERT_NE(quit, nullptr);
    main->OnBackKey();
    Frames(100);
    EXPECT_EQ(main->activeMenu(), quit);
    EXPECT_EQ(Count("screen Quit open"), 1);
    EXPECT_EQ(CountStarting("button No "), 1);
    EXPECT_EQ(CountStarting("button Yes "), 1);
    // The question is answered in three ways, with frames in between so that each change of menu
    // can end: the No button, the back key, and last Yes. Yes comes last because a requested quit
    // would spoil the checks that none was requested.
    quit->noButton->OnGamepadClick();
    Frames(100);
    EXPECT_EQ(main->activeMenu(), main) << "no closes the question";
    EXPECT_FALSE(quit->gameObject().activeSelf());
    EXPECT_FALSE(run->quitRequested());

    main->OnBackKey();
    Frames(100);
    main->OnBackKey(); // the back key answers no as well
    Frames(100);
    EXPECT_EQ(main->activeMenu(), main);
    EXPECT_FALSE(run->quitRequested());

    main->OnBackKey();
    Frames(100);
    ASSERT_EQ(main->activeMenu(), quit);
    quit->yesButton->OnGamepadClick();
    EXPECT_TRUE(run->quitRequested());
}

TEST_F(MainMenuScene, ThePromptOpensAtTheEndOfTheFadeInAndRecordsTheShowing)
{
    // Open() runs 100 frames, past the 1.5 s fade-in, so the prompt is already open when it
    // returns. The exact comparison of the events also rules out a second showing.
    Open({RATE_LEVEL});
    RateUsMessage* prompt = OpenRatePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(rateData().lastShownTimeTicks, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"RateUsMessageDisplay"}));
    EXPECT_EQ(SystemMessageController::instance()->GetOpenMessagesCount(), 1);
}

TEST_F(MainMenuScene, NoPromptOpensWhileAMessageIsOpen)
{
    // The callback puts the error message up before the fade-in ends, which is the moment the
    // prompt would open. The prompt must then leave no trace: no time of showing and no event, or
    // it would count as shown without having been seen.
    Open({RATE_LEVEL}, [this] { SystemMessage::Build(scene(), true).OpenErrorMessage("Saved game could not be read"); });
    EXPECT_EQ(OpenRatePrompt(), nullptr);
    EXPECT_EQ(SystemMessageController::instance()->GetOpenMessagesCount(), 1);
    EXPECT_EQ(rateData().lastShownTimeTicks, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(MainMenuScene, NoPromptBeforeTheRequiredLevelIsCleared)
{
    // 1-9 is one level short of the one that unlocks the prompt.
    Open({{Difficulty::Easy, 1, 9, 3, false}});
    EXPECT_FALSE(SystemMessageController::instance()->IsActive());
}

TEST_F(MainMenuScene, EachAnswerToThePromptIsStoredAndSaved)
{
    struct Case {
        const char* button;
        RateData::RateStatus status;
        int timesClosed;
        int timesAskLater;
        const char* event;
        std::size_t storeLinks;
    };
    Open({});
    // An empty button name stands for the back key. Its row expects the same values as Close,
    // since both dismiss the prompt without an answer.
    for (const Case& c : {Case{"RateNow", RateData::RateStatus::Rated, 0, 0, "RateUsMessageAccept", 1},
                          Case{"RemindLater", RateData::RateStatus::AskLater, 0, 1, "RateUsMessageAskLater", 0},
                          Case{"Close", RateData::RateStatus::ClosedWindow, 1, 0, "RateUsMessageClose", 0},
                          Case{"", RateData::RateStatus::ClosedWindow, 1, 0, "RateUsMessageClose", 0}}) {
        SCOPED_TRACE(*c.button ? c.button : "back key");
        // Each case starts from fresh rate data and empty records, so the counts of 0 and 1 belong
        // to this answer alone.
        rateData() = RateData{};
        events.clear();
        urls->opened.clear();
        // Made by hand, because the empty save has no clear that would bring the prompt up.
        RateUsMessage& prompt = RateUsMessage::Create(scene());
        prompt.Open();
        Frames(60);
        // Read after the prompt has opened, so a save made by the showing is already in the text
        // and a later difference comes from the answer.
        const std::string before = SaveFile();
        if (*c.button) {
            ButtonHandler* button = ButtonHandler::FindClickable(*run, c.button);
            ASSERT_NE(button, nullptr);
            button->OnGamepadClick();
        } else {
            main->OnBackKey();
        }
        Frames(2);
        EXPECT_FALSE(SystemMessageController::instance()->IsActive()) << "the prompt closed";
        EXPECT_EQ(rateData().status, c.status);
        EXPECT_EQ(rateData().timesClosed, c.timesClosed);
        EXPECT_EQ(rateData().timesAskLater, c.timesAskLater);
        // Exactly two events in this order: the showing, then the one for the answer given.
        EXPECT_EQ(events, (std::vector<std::string>{"RateUsMessageDisplay", c.event}));
        EXPECT_EQ(urls->opened.size(), c.storeLinks);
        EXPECT_NE(SaveFile(), before) << "the answer was saved";
    }
}

TEST_F(MainMenuScene, ACoveredPromptIgnoresItsButtons)
{
    Open({});
    RateUsMessage& prompt = RateUsMessage::Create(scene());
    prompt.Open();
    // Opened after the prompt, so it lies on top and the prompt is no longer the active message.
    SystemMessage& error = SystemMessage::Build(scene(), true);
    error.OpenErrorMessage("Saved game could not be read");
    Frames(60);
    const std::string before = SaveFile();
    // The handlers are called directly, so it is the prompt itself that has to refuse while
    // covered and not just its buttons. None of the three may close it, change the status, open a
    // link or write the save.
    prompt.OnRateNow();
    prompt.OnRemindLater();
    prompt.OnManualClose();
    EXPECT_TRUE(prompt.IsOpen());
    EXPECT_EQ(rateData().status, RateData::RateStatus::None);
    EXPECT_TRUE(urls->opened.empty()) << "no store page under another message";
    EXPECT_EQ(SaveFile(), before);

    error.Close();
    Frames(2);
    // The same call that did nothing a moment ago now works, which shows that the cover was the
    // only reason for the refusal.
    prompt.OnRemindLater(); // on top again: it answers
    EXPECT_FALSE(prompt.IsOpen());
    EXPECT_EQ(rateData().status, RateData::RateStatus::AskLater);
    EXPECT_NE(SaveFile(), before);
}

TEST_F(MainMenuScene, AnOpenMessageTakesTheBackKeyFirstAndTheStartWaits)
{
    Open({});
    SystemMessage::Build(scene(), true).OpenErrorMessage("Saved game could not be read");
    Frames(60);
    ASSERT_TRUE(SystemMessageController::instance()->IsActive());
    // Once the message is gone, the same call at the end of the test succeeds. The back key in
    // between must be used up by the message; passed on to the main menu, it would open the quit
    // question.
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

namespace kelvane::test {
namespace {

using namespace main_menu_test;

// The cloud copy's newest level per difficulty, in the difficulty's order: Easy fully cleared shows the
// catalogue's last level, Normal the level after its last clear, Hard (no progress) the first level.
TEST_F(MainMenuScene, TheCloudLoadMessageNamesEachDifficultysLevel)
{
    Open({});
    // A save of its own, apart from the DataManager's, so the lines can only come from the cloud
    // copy: the local save is empty.
    SaveData cloud;
    for (const LevelData::LevelID id : DataManager::instance()->levelData().GetAllLevels()) {
        bool highscore = false;
        int previous = 0;
        cloud.GetDataSlot(Difficulty::Easy).SetLevelCleared(id.worldId, id.levelId, 3, 100, 5, false, highscore, previous);
    }
    for (int level = 1; level <= 3; ++level) {
        bool highscore = false;
        int previous = 0;
        cloud.GetDataSlot(Difficulty::Normal).SetLevelCleared(1, level, 2, 100, 5, false, highscore, previous);
    }
    // Run after the clears are in, as the fixture does for the local slots, so that the newest
    // level is worked out from them.
    cloud.OnAwake();
    // The slot answers -1 when everything is cleared. The message must not print that, which is
    // why the Easy line below is compared with the catalogue's last level.
    ASSERT_EQ(cloud.GetDataSlot(Difficulty::Easy).GetNewestUnplayedLevel().levelId, -1) << "the slot's own answer";

    CloudLoadMessage& message = CloudLoadMessage::Open(scene(), cloud);
    Frames(2);
    ASSERT_EQ(SystemMessageController::instance()->GetActiveSystemMessage(), &message);
    // Reads the text at each call; the index is the difficulty's place in the list: 0 Easy, 1
    // Normal, 2 Hard.
    const auto line = [&message](int d) { return message.saveGameInfo.levels[static_cast<std::size_t>(d)]->text; };
    const LevelData::LevelID last = DataManager::instance()->levelData().GetAllLevels().back();
    EXPECT_EQ(line(0), "Level " + std::to_string(last.worldId) + "-" + std::to_string(last.levelId) + "\t(Easy)");
    EXPECT_EQ(line(1), "Level 1-4\t(Normal)");
    EXPECT_EQ(line(2), "Level 1-1\t(Hard)");
    EXPECT_TRUE(message.saveGameInfo.levels[2]->enableVertexGradient) << "each line in its difficulty's colours";

    SettingsManager::instance()->SetLanguage(Languages::Spanish);
    // The line is made afresh in the current language, with the same level and layout as the
    // English one. English is set again straight after, so the rest of the test runs in the
    // language it began with.
    EXPECT_EQ(CloudLoadMessage::LevelLine(cloud.GetDataSlot(Difficulty::Hard), 2), "Nivel 1-1\t(Dificil)");
    SettingsManager::instance()->SetLanguage(Languages::English);

    // Covered by a note, "Load" does nothing; once on top it adopts the copy.
    SystemMessage& note = SystemMessage::Build(scene(), true);
    note.OpenErrorMessage("covering");
    Frames(1);
    // The click reaches a button of a covered message, which must stay open. The same click after
    // the note has closed must take effect.
    message.loadButton->OnGamepadClick();
    EXPECT_TRUE(message.IsOpen());
    note.Close();
    Frames(1);
    message.loadButton->OnGamepadClick();
    EXPECT_FALSE(message.IsOpen());
}

TEST_F(MainMenuScene, APadReachesTheCloudLoadButtonAndPressesIt)
{
    InputInjector& pad = InputInjector::AddHeadlessInput(*run);
    Open({});
    pad.PadConnect("Xbox 360 Controller");
    Frames(1);
    GamepadController::instance()->CheckConnection();
    // Holds the button for one frame, then releases it and waits 15 frames. A shorter wait could
    // let the next press fall into the repeat delay of this one and be lost.
    const auto press = [&](Input::ControllerButton button) {
        pad.PadButton(button, true);
        Frames(1);
        pad.PadButton(button, false);
        Frames(15); // past the repeat wait
    };
    SaveData cloud;
    cloud.coins = 4321;
    CloudLoadMessage& message = CloudLoadMessage::Open(scene(), cloud);
    Frames(2);
    ASSERT_TRUE(message.closeButton->isGamepadHighlighted()) << "the message's own grid: close, then load";
    EXPECT_FALSE(main->settingsButton->isGamepadHighlighted());
    press(Input::ControllerButton::DPadRight);
    ASSERT_TRUE(message.loadButton->isGamepadHighlighted());
    EXPECT_FALSE(message.closeButton->isGamepadHighlighted());
    // The message may be destroyed once it closes, so it is watched through a Ref and not through
    // the plain reference. A Ref that has become empty and a message that is merely closed both
    // pass the check.
    const Ref<CloudLoadMessage> shown = message.refAs<CloudLoadMessage>();
    press(Input::ControllerButton::A);
    EXPECT_FALSE(shown && shown->IsOpen()) << "Load pressed: the copy is taken and the message closes";
    // The settings button is the main menu's first on the pad, so a press that fell through the
    // message would have opened the settings.
    EXPECT_FALSE(main->settingsMenu->gameObject().activeSelf()) << "the menu under it was not clicked";
    EXPECT_TRUE(main->settingsButton->isGamepadHighlighted()) << "the main menu has the pad again";
}

} // namespace
} // namespace kelvane::test

namespace kelvane::test {
namespace {

using namespace main_menu_test;

// Half way through the main menu's fade-out the buttons are half faded, the decor bricks nearly gone:
// none shows through a button.
TEST_F(MainMenuScene, TheDecorBricksFadeAheadOfTheButtons)
{
    Open({});
    ASSERT_TRUE(main->OpenLevelSelection());
    // At about half the fade the button's alpha is near 0.5, and its fourth power is about 0.06:
    // bricks that fade by that power are almost gone while the button is still half there.
    Frames(21); // 0.35 s of the 0.7 s fade
    const float button = main->settingsButton->gameObject().GetComponent<SpriteRenderer>()->color.a;
    const float bricks = main->decor->brickMaterial().color.a;
    EXPECT_GT(button, 0.3f);
    EXPECT_LT(button, 0.7f);
    EXPECT_NEAR(bricks, std::pow(button, 4.0f), 0.05f);
    // With the first 21 this makes 51 frames, 0.85 s, which is past the end of the fade. The alpha
    // must then be exactly zero, with no faint remainder.
    Frames(30);
    EXPECT_FLOAT_EQ(main->decor->brickMaterial().color.a, 0.0f) << "the fade's end value exactly";
}

} // namespace
} // namespace kelvane::test

