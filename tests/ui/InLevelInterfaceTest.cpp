#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "core/GameManager.h"
#include "core/LevelCameras.h"
#include "foundation/EventHandler.h"
#include "foundation/ScreenController.h"
#include "foundation/ServiceSlot.h"
#include "foundation/Tools.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/AudioPlaybackLog.h"
#include "platform/objects/Time.h"
#include "play/BallController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/recording/RecordingGameServices.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/GameIds.h"
#include "ui/ComboDisplay.h"
#include "ui/HUD.h"
#include "ui/InLevelInterface.h"
#include "ui/LevelClearedMenu.h"
#include "ui/UIController.h"
#include "ui/UIControllerLink.h"

namespace kelvane::test {
namespace {

// What the menus were asked, in order; which of them are open.
class RecordingMenus : public UIController::Menus {
public:
    bool IsSystemMessageOpen() const override { return messageOpen; }
    void CloseActiveMessage() override { calls.push_back("close message"); }
    bool IsContinueMenuOpen() const override { return continueOpen; }
    void CloseContinueMenu() override { calls.push_back("decline continue"); }
    void OnPressPauseBackKey(bool gamepad, bool) override { calls.push_back(gamepad ? "pause (pad B)" : "pause"); }

    bool messageOpen = false;
    bool continueOpen = false;
    std::vector<std::string> calls;
};

// The play scene's cameras and screen, a game manager with no level to start, and the in-level
// interface, over the game's own data folder (texts, sounds, identifiers).
class InLevel : public RunFixture {
protected:
    InLevel() : RunFixture(Options())
    {
        menus = std::make_shared<RecordingMenus>();
        ServiceSlot<UIController::Menus>::Set(menus);
        ServiceSlot<GameManagerLinks::UI>::Set(std::make_shared<UIControllerLink>());
        BuildAudioController(scene());
        LevelCameras::BuildLevelCameras(scene());
        Make("ScreenController").AddComponent<ScreenController>();
        ui = &InLevelInterface::Build(scene());
        GameManager::SetCurrentLevel(0, 0); // no level: nothing spawns
        Make("BallController").AddComponent<BallController>();
        game = &Make("GameManager").AddComponent<GameManager>();
        AudioPlaybackLog::Current().SetWriter([this](const std::string& line) { played.push_back(line); });
        Frames(3); // past the fonts' preload
        log.Clear();
    }
    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }
    std::vector<std::string> Effects(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& line : played) {
            if (line.find(name) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::string> played; // what the audio controller played, in order
    std::shared_ptr<RecordingMenus> menus;
    UIController* ui = nullptr;
    GameManager* game = nullptr;
};

TEST_F(InLevel, TheBackKeyClosesAMessageThenDeclinesTheContinueThenPauses)
{
    menus->messageOpen = true;
    menus->continueOpen = true;
    ui->OnPressBackKey(false, true);
    menus->messageOpen = false;
    ui->OnPressBackKey(false, true);
    menus->continueOpen = false;
    ui->OnPressBackKey(false, true);
    ui->OnPressBackKey(true, true);
    game->SetGameOver(GameManager::GameOver::LevelFailed);
    ui->OnPressBackKey(false, true); // the failed menu keeps to its own buttons
    EXPECT_EQ(menus->calls, (std::vector<std::string>{"close message", "decline continue", "pause", "pause (pad B)"}));
}

TEST_F(InLevel, AnApplicationPauseWithNoBallInPlayDoesNotPause)
{
    ui->OnApplicationPause(true);
    EXPECT_TRUE(menus->calls.empty());
}

TEST_F(InLevel, TheSpeedBarShowsTheRateAndItsRefreshStartsOnce)
{
    ui->StartUpdatingSpeed();
    ui->StartUpdatingSpeed();
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Error: speedCoroutine already started"}));
    ui->StopUpdatingSpeed();
    EXPECT_EQ(ui->speedBarInactive->size.x, 8.0f);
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

TEST_F(InLevel, ScorePopupsTakeTheirSizeFromThePoints)
{
    ui->CreatePools();
    const float templateSize = ui->floatingTexts.scorePopupDefaultFontSize();
    struct Case {
        int points;
        float size;
    };
    for (const Case& c : {Case{99, 14.0f}, Case{100, 10.0f}, Case{1000, templateSize}}) {
        ui->ShowScorePopupText(c.points, {0.0f, 0.0f, 0.0f}, nullptr, 0.5f);
    }
    std::vector<float> sizes;
    for (TextRenderer* text : scene().FindObjectsOfType<TextRenderer>()) {
        if (text->gameObject().name() == InLevelInterface::SCORE_POPUP_TEMPLATE && text->gameObject().activeSelf() &&
            text->transform().position().x == 0.0f) {
            sizes.push_back(text->fontSize);
        }
    }
    std::sort(sizes.begin(), sizes.end());
    std::vector<float> expected{14.0f * 0.5f, 10.0f * 0.5f, templateSize * 0.5f};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sizes, expected);
}

TEST_F(InLevel, APowerUpNameCaughtAtTheLeftEdgeStaysOnScreen)
{
    ui->CreatePools();
    const ScreenController& screen = *ScreenController::instance();
    ui->ShowPowerUpText(MultilanguageString("MAGNETIC\nPADDLE!", "BARRA\nMAGNÉTICA!"),
                        {screen.GetScreenBoundaryXMin(), 0.0f, 0.0f}, nullptr);
    TextRenderer* caption = nullptr;
    for (TextRenderer* text : scene().FindObjectsOfType<TextRenderer>()) {
        if (text->gameObject().name() == InLevelInterface::POWER_UP_TEXT_TEMPLATE && text->GetText() == "MAGNETIC\nPADDLE!") {
            caption = text;
        }
    }
    ASSERT_NE(caption, nullptr);
    caption->ForceMeshUpdate();
    const float scale = caption->transform().lossyScale().x;
    const float leftEdge =
        caption->transform().position().x + (caption->textCenter().x - caption->textSize().x * 0.5f) * scale;
    EXPECT_GE(leftEdge, screen.GetScreenBoundaryXMin() - 1e-4f);
}

TEST_F(InLevel, CombosShowFromThreeAndPraiseWhenTheyEnd)
{
    auto& services = run->services().Install(std::make_unique<RecordingGameServices>(run->services().results()));
    services.signedIn = true;
    ui->CreatePools();
    struct Case {
        int count;
        const char* message; // empty: nothing shown
    };
    const Case cases[] = {{2, ""}, {4, "Good !"}, {5, "Nice !"}, {111, "Astronomical !"}, {150, "Astronomical !"}};
    for (const Case& c : cases) {
        for (int n = 1; n <= c.count; ++n) {
            game->SetComboCount(n);
        }
        EXPECT_EQ(ui->isComboVisible(), c.count >= 3) << c.count;
        game->SetComboCount(0);
        Frames(20); // the End animation
        const std::string expected = c.message;
        EXPECT_EQ(ui->combo.visibleComboMessages(), expected.empty() ? 0u : 1u) << c.count;
        if (!expected.empty()) {
            EXPECT_EQ(ui->combo.GetComboMessage(c.count).english(), expected);
        }
        Frames(90); // the message has left
    }
    const std::string astronomical = GameIds::Current().achievements.Astronomical;
    EXPECT_EQ(services.unlocked, (std::vector<std::string>{astronomical}));
}

TEST_F(InLevel, ALevelClearedDuringALostBallsEndGoesOnAtOnce)
{
    for (int n = 1; n <= 5; ++n) {
        game->SetComboCount(n);
    }
    ui->StopActiveCombo(); // the last ball was lost
    game->SetGameOver(GameManager::GameOver::LevelCleared);
    Frames(11); // the number's 0.15 s End, then the level goes on
    EXPECT_FALSE(game->LevelClearedWaiting()); // the clear was recorded, not held for 3 s
}

TEST_F(InLevel, ScorePulsesCutShortByTheNextPointsLeaveTheScoreTextAlive)
{
    // Each change stops the running pulse and starts another (the sanitizer build checks the handles).
    for (int points = 10; points <= 400; points += 10) {
        game->SetScore(points);
        Frames(points % 30 == 0 ? 3 : 1);
    }
    Frames(20);
    ASSERT_NE(ui->scoreText.get(), nullptr);
    ASSERT_NE(ui->scoreShadowText.get(), nullptr);
    EXPECT_EQ(ui->scoreText->GetText(), "400");
    EXPECT_FLOAT_EQ(ui->scoreText->fontSize, ui->scoreShadowText->fontSize);
}

TEST_F(InLevel, AFrameThatCannotBeReadLeavesNoScreenshotToShare)
{
    ui->StartSequence(ui->CaptureScreenshot_ReadPixels());
    ui->StartSequence(ui->CaptureScreenshot_RenderTexture(true));
    Frames(2);
    EXPECT_EQ(ui->GetScreenshot(), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

// The level-cleared menu's count-up of the score, the coins and the best combo.
Sequence CountThenMark(Ref<TextRenderer> text, int target, bool* done)
{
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
    const Case cases[] = {{1300, 65, 22, 15}, {64, 64, 22, 15}, {130, 65, 22, 15}, {5, 5, 2, 15}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        TextRenderer& text = Make("Count").AddComponent<TextRenderer>();
        text.SetText("-");
        const std::size_t soundsBefore = Effects("CoinPickup").size();
        bool done = false;
        ui->StartSequence(CountThenMark(text.refAs<TextRenderer>(), c.target, &done));
        std::vector<std::string> shown;
        int framesAfterLast = 0;
        for (int frame = 0; frame < 200 && !done; ++frame) {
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
        int frames;
        int sounds;
    };
    const Case cases[] = {{0, 150, 150, 50}, {0, 10'000, 200, 67}, {1000, 500, 50, 0}};
    for (const Case& c : cases) {
        Save(c.from);
        hud().Refresh();
        const std::size_t before = Effects("CoinPickup").size();
        Save(c.to);
        hud().AnimatedRefresh();
        int frames = 0;
        while (hud().isCounting() && frames < 1000) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.from << " -> " << c.to;
        EXPECT_EQ(Effects("CoinPickup").size() - before, static_cast<std::size_t>(c.sounds)) << c.to;
        EXPECT_EQ(hud().shownCoins(), c.to);
    }
    EXPECT_EQ(finished.count, 3);
    hud().AnimatedRefresh(); // nothing to count: the end at once
    EXPECT_EQ(finished.count, 4);
    EventHandler::OnHUDAnimatedRefreshFinishes.Unsubscribe(&finished, &Finished::On);
}

TEST_F(CoinCounter, TheLastOfShowAndHideBeforeSetUpWins)
{
    GameObject& object = Make("HUD2");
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
