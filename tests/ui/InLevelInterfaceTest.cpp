/*
 * Drives a play scene's interface without a real menu, sound device or level, and checks what the
 * player would see or hear. Calls go in through the UI controller, the game manager or the HUD.
 * Results come back from the scene's objects, the recorded menu calls, the playback lines and the
 * log, which the fixture clears last so that exact message counts hold. Anything spread over time
 * advances when a test runs frames, so a sequence is started first, then stepped, then read. Two
 * small derived fixtures exist because some settings must be in place before the interface is
 * built.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "InLevelFixture.h"

namespace kelvane::test {
namespace {

using namespace in_level_test;

// With both the message and the continue offer open, a single press must reach just the message,
// which proves the order of precedence.
TEST_F(InLevel, TheBackKeyClosesAMessageThenDeclinesTheContinueThenPauses)
{
    // The recorder notes a close request but leaves these flags as they are, so the test lowers
    // each one by hand before the next press.
    menus->messageOpen = true;
    menus->continueOpen = true;
    ui->OnPressBackKey(false, true);
    menus->messageOpen = false;
    ui->OnPressBackKey(false, true);
    menus->continueOpen = false;
    ui->OnPressBackKey(false, true);
    ui->OnPressBackKey(true, true);
    EXPECT_EQ(menus->calls, (std::vector<std::string>{"close message", "decline continue", "pause", "pause (pad B)"}));
    // Ending the game opens the failed menu through the game manager. The record is then emptied,
    // so any call found afterwards can come from nothing but the two presses.
    game->SetGameOver(GameManager::GameOver::LevelFailed);
    ASSERT_EQ(menus->calls.back(), "failed");
    menus->calls.clear();
    ui->OnPressBackKey(false, true); // the failed menu keeps to its own buttons
    ui->OnPressBackKey(true, true);
    EXPECT_TRUE(menus->calls.empty());
}

// Each end-of-level menu opens on the menu camera, which is off while playing; the failure is reported.
TEST_F(InLevel, TheEndOfLevelMenusOpenOnTheMenuCamera)
{
    // The recorder must be installed before the menus open. It then sees all three, and the single
    // event expected below shows that the continue and cleared menus report nothing here.
    auto& analytics = run->services().Install(std::make_unique<RecordingAnalytics>(run->services().results()));
    Camera* camera = ui->GetMenuCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->gameObject().activeSelf());
    ui->ShowContinueMenu();
    EXPECT_TRUE(camera->gameObject().activeSelf());
    ui->OnCloseGameOverMenu();
    EXPECT_FALSE(camera->gameObject().activeSelf());
    ui->ShowLevelFailedMenu();
    EXPECT_TRUE(camera->gameObject().activeSelf());
    // Turns the camera off again; otherwise the check after the cleared menu would pass on the
    // camera left on by the failed one.
    ui->OnCloseGameOverMenu();
    ui->ShowLevelClearedMenu(true, 1200);
    EXPECT_TRUE(camera->gameObject().activeSelf());
    EXPECT_EQ(menus->calls, (std::vector<std::string>{"continue", "failed", "cleared highscore 1200"}));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "level_fail");
    std::vector<std::string> fields;
    for (const auto& parameter : analytics.events[0].parameters) {
        fields.push_back(parameter.name);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"worldId", "levelId", "difficulty"}));
}

TEST_F(InLevel, AnApplicationPauseWithNoBallInPlayDoesNotPause)
{
    ui->OnApplicationPause(true);
    EXPECT_TRUE(menus->calls.empty());
}

TEST_F(InLevel, TheSpeedBarShowsTheRateAndItsRefreshStartsOnce)
{
    // The second start is refused with one logged error instead of running a second refresh
    // alongside the first.
    ui->StartUpdatingSpeed();
    ui->StartUpdatingSpeed();
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Error: speedCoroutine already started"}));
    ui->StopUpdatingSpeed();
    EXPECT_EQ(ui->speedBarInactive->size.x, 8.0f);
    // The rates are set directly from here on. 9 stretches the active bar to the 8.0 width of the
    // inactive one, while 1 hides the bar's object altogether.
    ui->SetSpeedRate(9);
    EXPECT_EQ(ui->speedBarActive->size.x, 8.0f); // full
    EXPECT_TRUE(ui->IsMaxSpeed());
    ui->SetSpeedRate(1);
    EXPECT_FALSE(ui->speedBarActive->gameObject().activeSelf()); // empty
    EXPECT_FALSE(ui->IsMaxSpeed());
}

TEST_F(InLevel, TheCoinCountMovesTheSpeedBarAtTenAndNarrowsAtAHundred)
{
    GameObject& speed = *ui->speedContainer.get();
    const float x0 = speed.transform().localPosition().x;
    ui->speedContainerOffsetXOnCoin2Digits = 0.2f;
    // Walks through each count instead of jumping to 100, because the offset must be applied a
    // single time: added again at each count from 10 to 99 it would come to 90 x 0.2 = 18, not
    // 0.2.
    for (int coins = 1; coins <= 100; ++coins) {
        game->SetCoins(coins); // the game manager shows every change
        if (coins == 99) {
            EXPECT_FLOAT_EQ(speed.transform().localPosition().x, x0 + 0.2f);
            EXPECT_NE(ui->coinsText->fontSize, ui->coinFontSizeOn3Digits);
        }
    }
    EXPECT_FLOAT_EQ(speed.transform().localPosition().x, x0 + 0.2f); // once
    EXPECT_EQ(ui->coinsText->GetText(), "100");
    EXPECT_EQ(ui->coinsText->fontSize, ui->coinFontSizeOn3Digits);
    EXPECT_EQ(ui->coinsText->characterSpacing, ui->coinCharSpacingOn3Digits);
}

TEST_F(InLevel, AFrameThatCannotBeReadLeavesNoScreenshotToShare)
{
    // Both ways of capturing are tried, and each must end with its own warning and no picture,
    // hence two warnings.
    ui->StartSequence(ui->CaptureScreenshot_ReadPixels());
    ui->StartSequence(ui->CaptureScreenshot_RenderTexture(true));
    Frames(2);
    EXPECT_EQ(ui->GetScreenshot(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(InLevel, TheFrameRateCounterIsOffUnlessItsSettingIsOn)
{
    EXPECT_FALSE(ui->enableFPS_display);
    EXPECT_FALSE(ui->fpsText->gameObject().activeSelf());
}

class InLevelWithFps : public InLevel {
protected:
    // The preference goes through the setup because it has to be stored before the interface is
    // built; a test body would run too late.
    InLevelWithFps() : InLevel(Setup{.showFps = true}) {}
};

// The counter averages the real frame rate of the frames the game moved in, every 0.25 s of game time;
// frames of no time and paused frames count for nothing.
TEST_F(InLevelWithFps, TheCounterAveragesTheFramesTheGameMovedIn)
{
    ASSERT_TRUE(ui->enableFPS_display);
    TextRenderer& fps = *ui->fpsText.get();
    EXPECT_TRUE(fps.gameObject().activeSelf());
    Frames(20, 1.0 / 40.0); // 0.5 s at 40 frames a second
    EXPECT_EQ(fps.GetText(), "40");
    // 30 frames of 0.02 s make 0.6 s of game time, enough for a full 0.25 s window holding none of
    // the earlier 40-a-second frames.
    for (int i = 0; i < 30; ++i) {
        Frames(1, 1.0 / 50.0);
        Frames(1, 0.0); // a frame of no time: not an infinite rate
    }
    EXPECT_EQ(fps.GetText(), "50");
    run->time().SetTimeScale(0.0f);
    // Six real seconds at 10 frames a second: were they counted, the text would drop to 10.
    Frames(60, 1.0 / 10.0); // paused: nothing counts, nothing changes
    EXPECT_EQ(fps.GetText(), "50");
    run->time().SetTimeScale(1.0f);
    Frames(30, 1.0 / 30.0);
    EXPECT_EQ(fps.GetText(), "30");
}

// The menus' dimming goes over the flying bricks while they fly in (the top camera draws), else over the
// field.
class InLevelWithFieldLayer : public InLevel {
protected:
    InLevelWithFieldLayer() : InLevel(Setup{.fieldLayer = 14}) {}
};

void SetTopCamerasEnabled(Scene& scene, bool enabled)
{
    for (TopCamera* top : scene.FindObjectsOfType<TopCamera>()) {
        top->SetEnabled(enabled);
    }
}

TEST_F(InLevelWithFieldLayer, TheMenuOverlayGoesOverTheFlyingBricksOrOverTheField)
{
    SpriteRenderer& overlay = *ui->menuOverlay.get();
    EXPECT_FALSE(overlay.gameObject().activeSelf());
    SetTopCamerasEnabled(scene(), true);
    ui->SetMenuOverlayActive(true);
    EXPECT_TRUE(overlay.gameObject().activeSelf());
    EXPECT_EQ(overlay.gameObject().layer(), run->tagsAndLayers().FindLayer(UIController::LAYER_UI));
    SetTopCamerasEnabled(scene(), false);
    // The overlay is already active, so this shows that the layer is chosen again on each
    // activation, not just on the first.
    ui->SetMenuOverlayActive(true);
    EXPECT_EQ(overlay.gameObject().layer(), 14);
    ui->SetMenuOverlayActive(false);
    EXPECT_FALSE(overlay.gameObject().activeSelf());
}

// A project without the field's layer: the overlay keeps the layer it has, never "layer -1".
TEST_F(InLevel, AnOverlayLayerTheProjectDoesNotNameIsNeverSet)
{
    // The case rests on the layer being unnamed, so the test stops here if the project's names
    // ever include it.
    ASSERT_EQ(run->tagsAndLayers().FindLayer(UIController::LAYER_UI_GAMEPERSPECTIVE), -1);
    SpriteRenderer& overlay = *ui->menuOverlay.get();
    const int before = overlay.gameObject().layer();
    SetTopCamerasEnabled(scene(), false);
    ui->SetMenuOverlayActive(true);
    EXPECT_TRUE(overlay.gameObject().activeSelf());
    EXPECT_EQ(overlay.gameObject().layer(), before);
}

// The level-cleared menu's count-up of the score, the coins and the best combo.
Sequence CountThenMark(Ref<TextRenderer> text, int target, bool* done)
{
    // The text handle is taken by value because the sequence goes on after the call that created
    // it has returned. The flag is set once the count and its closing wait are both over, so it
    // must outlive the sequence.
    Sequence count = LevelClearedMenu::CountUp(std::move(text), target);
    co_await std::move(count);
    *done = true;
}

TEST_F(InLevel, TheClearedMenuCountsInSixtyFiveStepsWithACoinSoundEveryThirdAndWaitsAQuarterSecond)
{
    struct Case {
        int target;
        int values;     // the different numbers shown on the way
        int sounds;
        int waitFrames; // frames from the last number to the next step
    };
    // The step grows with the target: 1300 goes by 20 and 130 by 2, both 65 numbers, while 64 and
    // 5 go by 1. Sounds fall on the 1st, 4th, 7th number and so on, so 65 or 64 numbers give 22
    // and 5 give 2. A target of 0 shows nothing, plays nothing and does not wait.
    const Case cases[] = {{1300, 65, 22, 15}, {64, 64, 22, 15}, {130, 65, 22, 15}, {5, 5, 2, 15}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        TextRenderer& text = Make("Count").AddComponent<TextRenderer>();
        // A mark no count can produce, so the first number written is recognised, and a target of
        // 0 can be seen to leave the text untouched.
        text.SetText("-");
        const std::size_t soundsBefore = Effects("CoinPickup").size();
        bool done = false;
        ui->StartSequence(CountThenMark(text.refAs<TextRenderer>(), c.target, &done));
        std::vector<std::string> shown;
        int framesAfterLast = 0;
        for (int frame = 0; frame < 200 && !done; ++frame) {
            // Looks before running the frame, so a number written as soon as the sequence starts
            // is caught too. Each new number restarts the tally, which therefore ends as the wait
            // after the last one.
            if (text.GetText() != "-" && (shown.empty() || shown.back() != text.GetText())) {
                shown.push_back(text.GetText());
                framesAfterLast = 0;
            } else if (!shown.empty()) {
                ++framesAfterLast;
            }
            Frames(1);
        }
        EXPECT_TRUE(done) << c.target;
        EXPECT_EQ(static_cast<int>(shown.size()), c.values) << c.target;
        EXPECT_EQ(text.GetText(), c.target > 0 ? Tools::GetCommasFormattedNumber(c.target) : "-") << c.target;
        EXPECT_EQ(static_cast<int>(Effects("CoinPickup").size() - soundsBefore), c.sounds) << c.target;
        EXPECT_NEAR(framesAfterLast, c.waitFrames, 1) << c.target;
    }
    EXPECT_EQ(LevelClearedMenu::CountStep(1300), 20);
    EXPECT_EQ(LevelClearedMenu::CountStep(64), 1);
}

// The saved-coins counter of the menus and of the continue offer.
class CoinCounter : public InLevel {
protected:
    HUD& hud() { return *HUD::instance(); }
    // Changes the saved total alone; the HUD keeps its old number until it is refreshed, which is
    // what gives a count its starting point.
    void Save(int coins) { DataManager::instance()->saveData().coins = coins; }
    struct Finished {
        int count = 0;
        void On() { ++count; }
    };
};

TEST_F(CoinCounter, CountsUpWithSoundsAndDownInSilence)
{
    Finished finished;
    EventHandler::OnHUDAnimatedRefreshFinishes.Subscribe(&finished, &Finished::On);
    struct Case {
        int from;
        int to;
        int step; // the number after the first frame, from `from`
        int frames;
        int sounds;
    };
    // The frames are the distance over the step: 10,000 / 50 = 200 and 500 / 10 = 50. A sound on
    // every third step, beginning with the first, makes 67 for 200 steps; counting down plays
    // none.
    const Case cases[] = {{0, 150, 1, 150, 50}, {0, 10'000, 50, 200, 67}, {1000, 500, -10, 50, 0}};
    for (const Case& c : cases) {
        Save(c.from);
        hud().Refresh();
        const std::size_t before = Effects("CoinPickup").size();
        Save(c.to);
        hud().AnimatedRefresh();
        EXPECT_EQ(hud().shownCoins(), c.from + c.step) << c.from << " -> " << c.to; // the first step is at once
        int frames = 0;
        while (hud().isCounting() && frames < 1000) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.from << " -> " << c.to;
        EXPECT_EQ(Effects("CoinPickup").size() - before, static_cast<std::size_t>(c.sounds)) << c.to;
        EXPECT_EQ(hud().shownCoins(), c.to);
    }
    // One call for each count. The plain refresh that opens each case adds none, since no count
    // was running then.
    EXPECT_EQ(finished.count, 3);
    hud().AnimatedRefresh(); // nothing to count: the end at once
    EXPECT_EQ(finished.count, 4);
    // The subscriber is a local of this test, so it has to be taken off before it goes out of
    // scope.
    EventHandler::OnHUDAnimatedRefreshFinishes.Unsubscribe(&finished, &Finished::On);
}

// A new count takes over a running one without a word; a refresh ends it, shows the total and says so.
TEST_F(CoinCounter, ARefreshDuringACountShowsTheTotalAndSaysTheCountIsOver)
{
    Finished finished;
    EventHandler::OnHUDAnimatedRefreshFinishes.Subscribe(&finished, &Finished::On);
    Save(0);
    hud().Refresh();
    Save(1000);
    hud().AnimatedRefresh();
    Frames(10);
    EXPECT_LT(hud().shownCoins(), 1000);
    Save(2000);
    // Replaces the count towards 1000 while it is still under way; the tally of 0 below shows that
    // the abandoned count does not report an end.
    hud().AnimatedRefresh();
    Frames(5);
    EXPECT_EQ(finished.count, 0);
    hud().Refresh();
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(hud().shownCoins(), 2000);
    EXPECT_FALSE(hud().isCounting());
    // Long enough for a leftover count to show itself: a second report here would mean that one of
    // the two was still running.
    Frames(300);
    EXPECT_EQ(finished.count, 1);
    EventHandler::OnHUDAnimatedRefreshFinishes.Unsubscribe(&finished, &Finished::On);
}

TEST_F(CoinCounter, TheLastOfShowAndHideBeforeSetUpWins)
{
    GameObject& object = Make("HUD2");
    // Kept inactive while the component is added, so that both calls below arrive before the HUD
    // has set itself up. Activating the object then has to apply the later one, the hide.
    object.SetActive(false);
    HUD& second = object.AddComponent<HUD>();
    GameObject& container = Make("Container");
    second.container = container.ref();
    second.Show();
    second.Hide();
    object.SetActive(true);
    EXPECT_FALSE(second.IsVisible());
}

} // namespace
} // namespace kelvane::test
