// The in-level interface's floating texts: score popups and their tweens, flying captions, power-up names,
// combos and their praise, and the level-cleared waits for them.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "InLevelFixture.h"

namespace kelvane::test {
namespace {

using namespace in_level_test;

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

} // namespace
} // namespace kelvane::test
