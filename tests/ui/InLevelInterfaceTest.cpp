#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "RunFixture.h"
#include "core/GameManager.h"
#include "core/LevelCameras.h"
#include "foundation/EventHandler.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "foundation/ServiceSlot.h"
#include "foundation/TopCamera.h"
#include "foundation/AudioController.h"
#include "foundation/Tools.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/AudioPlaybackLog.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Time.h"
#include "progress/SettingsManager.h"
#include "ui/TextTweens.h"
#include "play/BallController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Camera.h"
#include "platform/services/recording/RecordingAnalytics.h"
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
    void OpenContinueMenu() override { calls.push_back("continue"); }
    void OpenLevelFailedMenu() override { calls.push_back("failed"); }
    void OpenLevelClearedMenu(bool isHighscore, int previousHighscore) override
    {
        calls.push_back("cleared " + std::string(isHighscore ? "highscore " : "") + std::to_string(previousHighscore));
    }

    bool messageOpen = false;
    bool continueOpen = false;
    std::vector<std::string> calls;
};

// The play scene's cameras and screen, a game manager with no level to start, and the in-level
// interface, over the game's own data folder (texts, sounds, identifiers).
class InLevel : public RunFixture {
protected:
    // What the run holds before the interface is built.
    struct Setup {
        bool showFps = false;           // the stored preference that shows the frame-rate counter
        int fieldLayer = -1; // the layer named "UI - GamePerspective", as the project file names it; -1: none
    };
    InLevel() : InLevel(Setup{}) {}
    explicit InLevel(Setup setup) : RunFixture(Options())
    {
        if (setup.showFps) {
            run->preferences().SetInt(UIController::PrefsKey_ShowFPS, 1);
        }
        if (setup.fieldLayer >= 0) {
            run->tagsAndLayers().SetLayerName(setup.fieldLayer, UIController::LAYER_UI_GAMEPERSPECTIVE);
        }
        // Sound as in a headless game: nothing recorded by the back-end (the playback log below tells what played).
        run->AddSystem<AudioSystem>(std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder(), false));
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
    EXPECT_EQ(menus->calls, (std::vector<std::string>{"close message", "decline continue", "pause", "pause (pad B)"}));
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
    // A level without explosive bricks: 25 score popups, 4 power-up names, 2 combo messages.
    const auto poolSize = [this](const char* name) {
        const ObjectPool* pool = PoolManager::instance()->FindPool(*run->templates().Get(name));
        return pool ? pool->allocatedCount() : 0u;
    };
    EXPECT_EQ(poolSize(InLevelInterface::SCORE_POPUP_TEMPLATE), 25u);
    EXPECT_EQ(poolSize(InLevelInterface::POWER_UP_TEXT_TEMPLATE), 4u);
    EXPECT_EQ(poolSize(InLevelInterface::COMBO_MESSAGE_TEMPLATE), 2u);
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

    // A copy comes back opaque and plain, and takes the size of its new points, not of its last ones.
    Frames(70); // all three have flown back to their pool
    const auto flying = [this](float x) -> TextRenderer* {
        for (TextRenderer* text : scene().FindObjectsOfType<TextRenderer>()) {
            if (text->gameObject().name() == InLevelInterface::SCORE_POPUP_TEMPLATE && text->gameObject().activeSelf() &&
                text->transform().position().x == x) {
                return text;
            }
        }
        return nullptr;
    };
    auto gold = std::make_shared<TextGradientPreset>();
    gold->colorGradient = VertexGradient::Vertical({1.0f, 0.9f, 0.3f, 1.0f}, {1.0f, 0.5f, 0.1f, 1.0f});
    ui->ShowScorePopupText(99, {1.0f, 0.0f, 0.0f}, gold, 1.0f);
    TextRenderer* first = flying(1.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->fontSize, 14.0f);
    EXPECT_TRUE(first->enableVertexGradient);
    Frames(70);
    ui->ShowScorePopupText(1000, {2.0f, 0.0f, 0.0f}, nullptr, 1.0f);
    TextRenderer* again = flying(2.0f);
    ASSERT_EQ(again, first) << "the pool hands the copy returned last out first";
    EXPECT_FLOAT_EQ(again->fontSize, templateSize);
    EXPECT_EQ(again->color.a, 1.0f);
    EXPECT_FALSE(again->enableVertexGradient);
}

// The popup tween on a bare text: where it starts fading and resizing, and that it ends on its exact
// end values, standing still while the game is paused.
TEST_F(InLevel, PopupTweensFadeAndResizeOnlyFromTheirBeginningAndEndExactly)
{
    struct Case {
        const char* what;
        float alphaBeginT;
        float startMultiplier;
        float endMultiplier;
        float endAlpha;
        float endSize;
    };
    const Case cases[] = {
        {"fades and grows from 0.5", 0.5f, 0.5f, 1.0f, 0.0f, 20.0f},
        {"alphaBeginT 1 never fades", 1.0f, 0.5f, 1.0f, 1.0f, 20.0f},
        {"a negative alphaBeginT never fades", -0.5f, 0.5f, 1.0f, 1.0f, 20.0f},
        {"multipliers of 1 keep the size", 0.5f, 1.0f, 1.0f, 0.0f, 20.0f},
    };
    for (const Case& c : cases) {
        GameObject& object = Make(c.what);
        TextRenderer& text = object.AddComponent<TextRenderer>();
        text.SetText("120");
        text.fontSize = 20.0f;
        object.transform().SetPosition({1.0f, 2.0f, -1.0f});
        TextTweens::Flight flight;
        flight.toPosition = {0.0f, 2.0f, 0.0f};
        flight.isOffset = true;
        flight.toAlpha = 0.0f;
        flight.alphaBeginT = c.alphaBeginT;
        flight.sizeBeginT = 0.5f;
        flight.startFontSizeMultiplier = c.startMultiplier;
        flight.endFontSizeMultiplier = c.endMultiplier;
        flight.duration = 1.0f;
        const Ref<TextRenderer> ref = text.refAs<TextRenderer>();
        ui->StartSequence(TextTweens::LerpScorePopupText(ref, flight));
        Frames(20); // a third of the way: neither the size nor the alpha has moved yet
        EXPECT_EQ(text.color.a, 1.0f) << c.what;
        EXPECT_EQ(text.fontSize, 20.0f) << c.what;
        EXPECT_FLOAT_EQ(text.transform().position().x, 1.0f) << c.what;
        Frames(20); // two thirds
        const bool resizes = c.startMultiplier != 1.0f || c.endMultiplier != 1.0f;
        EXPECT_EQ(text.color.a < 1.0f, c.endAlpha < 1.0f) << c.what;
        EXPECT_EQ(text.fontSize < 20.0f, resizes) << c.what;
        run->time().SetTimeScale(0.0f);
        Frames(1); // the frame that sets the last step's place
        const float y = text.transform().position().y;
        Frames(60);
        EXPECT_EQ(text.transform().position().y, y) << c.what << ": paused";
        run->time().SetTimeScale(1.0f);
        Frames(30);
        EXPECT_EQ(text.color.a, c.endAlpha) << c.what;
        EXPECT_EQ(text.fontSize, c.endSize) << c.what;
        EXPECT_EQ(text.transform().position(), glm::vec3(1.0f, 4.0f, -1.0f)) << c.what;
        Destroy(object);
    }
}

// Floating texts on screen follow a language change; one back in its pool no longer does.
TEST_F(InLevel, FlyingCaptionsAndMessagesChangeLanguageMidFlight)
{
    ui->CreatePools();
    Frames(3); // the templates' preload is over
    ui->ShowPowerUpText(MultilanguageString("FAST BALL!", "BOLA RÁPIDA!"), {0.0f, 0.0f, 0.0f}, nullptr);
    const MultilanguageString& good = ui->combo.GetComboMessage(3);
    ui->combo.ShowComboMessage(good);
    const auto shown = [this](const char* name) {
        std::vector<TextRenderer*> texts;
        for (TextRenderer* text : scene().FindObjectsOfType<TextRenderer>()) {
            if (text->gameObject().name() == name && text->gameObject().activeSelf()) {
                texts.push_back(text);
            }
        }
        return texts;
    };
    ASSERT_EQ(shown(InLevelInterface::POWER_UP_TEXT_TEMPLATE).size(), 1u);
    ASSERT_EQ(shown(InLevelInterface::COMBO_MESSAGE_TEMPLATE).size(), 1u);
    TextRenderer* caption = shown(InLevelInterface::POWER_UP_TEXT_TEMPLATE).front();
    TextRenderer* message = shown(InLevelInterface::COMBO_MESSAGE_TEMPLATE).front();
    EXPECT_EQ(caption->GetText(), "FAST BALL!");
    EXPECT_EQ(message->GetText(), "Good !");
    Frames(10);
    SettingsManager::instance()->SetLanguage(Languages::Spanish);
    EXPECT_EQ(caption->GetText(), "BOLA RÁPIDA!");
    EXPECT_EQ(message->GetText(), good.spanish());
    Frames(120); // both have flown back to their pools
    EXPECT_TRUE(shown(InLevelInterface::POWER_UP_TEXT_TEMPLATE).empty());
    SettingsManager::instance()->SetLanguage(Languages::English);
    EXPECT_EQ(caption->GetText(), "BOLA RÁPIDA!") << "a pooled copy is no one's caption any more";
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

// Once a combo with its praise, score popups and a power-up name has been shown, the next such moment
// allocates nothing: the copies come from their pools, the numbers from the string cache, the tweens
// from the sequences' kept frames.
TEST_F(InLevel, ALaterComboWithItsPraiseAndPopupsAllocatesNothing)
{
    ui->CreatePools();
    Frames(3);
    const MultilanguageString caption("FAST BALL!", "BOLA RÁPIDA!");
    const auto moment = [&] {
        for (int n = 1; n <= 5; ++n) {
            game->SetComboCount(n);
            ui->ShowScorePopupText(n * 20, {static_cast<float>(n) - 3.0f, 1.0f, 0.0f}, nullptr, 1.0f);
            Frames(2);
        }
        ui->ShowPowerUpText(caption, {0.0f, -2.0f, 0.0f}, nullptr);
        game->SetComboCount(0);
        Frames(120);
    };
    moment();
    AudioPlaybackLog::Current().SetWriter({}); // the log's lines are the test's, not the game's
    EXPECT_EQ(AllocationsOf(moment), 0);
}

// The 25 praises, their thresholds from a minimum combo of 3, and the voice each one speaks.
TEST_F(InLevel, EachPraiseHasItsThresholdTextsAndVoice)
{
    struct Praise {
        int threshold;
        const char* english;
        const char* spanish;
    };
    const Praise praises[] = {
        {3, "Good !", "¡ Bien !"},          {5, "Nice !", "¡ Muy Bien !"},        {7, "Sweet !", "¡ Súper !"},
        {9, "Great !", "¡ Grandioso !"},    {11, "Awesome !", "¡ Genial !"},      {13, "Wonderful !", "¡ Maravilloso !"},
        {16, "Superb !", "¡ Magnífico !"},  {19, "Epic !", "¡ Épico !"},          {22, "Excellent !", "¡ Excelente !"},
        {25, "Brilliant !", "¡ Brillante !"}, {28, "Fantastic !", "¡ Fantástico !"}, {33, "Phenomenal !", "¡ Fenomenal !"},
        {38, "Amazing !", "¡ Asombroso !"}, {43, "Smashing !", "¡ Aplastante !"}, {48, "Incredible !", "¡ Increíble !"},
        {53, "Spectacular !", "¡ Espectacular !"}, {59, "Splendid !", "¡ Espléndido !"},
        {65, "Dazzling !", "¡ Deslumbrante !"}, {71, "Brutal !", "¡ Brutal !"}, {77, "Legendary !", "¡ Legendario !"},
        {83, "Mighty !", "¡ Majestuoso !"}, {90, "Glourious !", "¡ Glorioso !"}, {97, "Insane !", "¡ Lunático !"},
        {104, "Colossal !", "¡ Colosal !"}, {111, "Astronomical !", "¡ Astronómico !"},
    };
    const ComboDisplay& combo = ui->combo;
    ASSERT_EQ(ComboDisplay::Messages().size(), std::size(praises));
    ASSERT_EQ(combo.comboMessagesList().size(), std::size(praises));
    for (int i = 0; i < static_cast<int>(std::size(praises)); ++i) {
        const Praise& p = praises[i];
        const MultilanguageString& message = ComboDisplay::Messages()[static_cast<std::size_t>(i)];
        EXPECT_EQ(message.english(), p.english) << i;
        EXPECT_EQ(message.spanish(), p.spanish) << i;
        EXPECT_EQ(combo.comboMessagesList()[static_cast<std::size_t>(i)].first, p.threshold) << i;
        EXPECT_EQ(combo.GetComboMessageIndex(combo.GetComboMessage(p.threshold)), i) << p.threshold;
        if (i > 0) {
            EXPECT_EQ(combo.GetComboMessageIndex(combo.GetComboMessage(p.threshold - 1)), i - 1) << p.threshold - 1;
        }
    }
    EXPECT_EQ(AudioController::instance()->GetComboVoicesSize(), static_cast<int>(std::size(praises)));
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
    EXPECT_FALSE(ui->isComboVisible());
    EXPECT_EQ(ui->combo.visibleComboMessages(), 0u) << "no praise for a combo that ended in a lost ball";
    EXPECT_TRUE(Effects("OnComboMessage").empty());
}

TEST_F(InLevel, ALevelClearedWithAComboOnScreenGoesOnOnceItsMessageHasLeft)
{
    ui->CreatePools();
    for (int n = 1; n <= 5; ++n) {
        game->SetComboCount(n);
    }
    game->SetGameOver(GameManager::GameOver::LevelCleared); // the combo ends with the level: "Nice !"
    int frames = 0;
    while (ui->combo.visibleComboMessages() == 0 && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(ui->combo.visibleComboMessages(), 1u);
    while (ui->combo.visibleComboMessages() > 0 && frames < 300) {
        EXPECT_TRUE(game->LevelClearedWaiting()) << "frame " << frames;
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 120) << "the message's own time, well before the 3 s guard";
    Frames(1);
    EXPECT_FALSE(game->LevelClearedWaiting());
    EXPECT_EQ(Effects("OnComboMessage").size(), 1u);
}

// A combo that reaches the minimum again while the last one's End runs throws that one's message at once.
TEST_F(InLevel, AComboStartedDuringTheLastOnesEndThrowsItsMessageAtOnce)
{
    ui->CreatePools();
    for (int n = 1; n <= 5; ++n) {
        game->SetComboCount(n);
    }
    game->SetComboCount(0); // back at the paddle: the End begins
    Frames(2);
    EXPECT_EQ(ui->combo.visibleComboMessages(), 0u);
    for (int n = 1; n <= 3; ++n) {
        game->SetComboCount(n);
    }
    EXPECT_EQ(ui->combo.visibleComboMessages(), 1u);
    EXPECT_TRUE(ui->isComboVisible());
    EXPECT_EQ(ui->combo.lastComboAnimation(), ComboDisplay::ComboAnimation::Start);
    EXPECT_EQ(ui->combo.comboText->GetText(), "3");
    EXPECT_EQ(Effects("OnComboMessage").size(), 1u);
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

TEST_F(InLevel, TheFrameRateCounterIsOffUnlessItsSettingIsOn)
{
    EXPECT_FALSE(ui->enableFPS_display);
    EXPECT_FALSE(ui->fpsText->gameObject().activeSelf());
}

class InLevelWithFps : public InLevel {
protected:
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
    for (int i = 0; i < 30; ++i) {
        Frames(1, 1.0 / 50.0);
        Frames(1, 0.0); // a frame of no time: not an infinite rate
    }
    EXPECT_EQ(fps.GetText(), "50");
    run->time().SetTimeScale(0.0f);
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
    ui->SetMenuOverlayActive(true);
    EXPECT_EQ(overlay.gameObject().layer(), 14);
    ui->SetMenuOverlayActive(false);
    EXPECT_FALSE(overlay.gameObject().activeSelf());
}

// A project without the field's layer: the overlay keeps the layer it has, never "layer -1".
TEST_F(InLevel, AnOverlayLayerTheProjectDoesNotNameIsNeverSet)
{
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
        int step; // the number after the first frame, from `from`
        int frames;
        int sounds;
    };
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
    EXPECT_EQ(finished.count, 3);
    hud().AnimatedRefresh(); // nothing to count: the end at once
    EXPECT_EQ(finished.count, 4);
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
    hud().AnimatedRefresh();
    Frames(5);
    EXPECT_EQ(finished.count, 0);
    hud().Refresh();
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(hud().shownCoins(), 2000);
    EXPECT_FALSE(hud().isCounting());
    Frames(300);
    EXPECT_EQ(finished.count, 1);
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
