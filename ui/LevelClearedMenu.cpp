/*
 * Runs the screen shown after a cleared level, from the counting numbers to the buttons. Awake
 * wires the buttons and hides the late parts, UpdateValues sets up the score lines, and Show fades
 * the menu in and then starts MainAnimation. That sequence counts score, coins and combo, flies in
 * the earned stars, plays the perfect-game effects if they apply, and ends by opening the
 * sub-menu. Two flags raised along the way tell Update which endless effects to advance. Capture
 * and Share run as sequences of their own, which look their objects up again after waiting.
 */
#include "ui/LevelClearedMenu.h"

#include <algorithm>
#include <type_traits>

#include <glm/common.hpp>

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/GamepadController.h"
#include "foundation/MultilanguageFieldFormat.h"
#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "foundation/Tools.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceServices.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/RateData.h"
#include "progress/SettingsManager.h"
#include "ui/AnimationTools.h"
#include "ui/ButtonHandler.h"
#include "ui/ScreenshotPreview.h"
#include "ui/NumberStrings.h"
#include "ui/PerfectStarSheen.h"
#include "ui/TextTweens.h"
#include "ui/UIController.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane {
namespace {
void PlaySound(GameSound sound)
{
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(sound);
    }
}

GameManager* Game() { return GameManager::IsInstanced() ? GameManager::instance() : nullptr; }

// Accepts both object and component references: a component is switched through the object that
// owns it, so everything on that object goes with it. An empty reference is skipped.
template <class T>
void SetActive(const Ref<T>& item, bool active)
{
    if (T* t = item.get()) {
        if constexpr (std::is_same_v<T, GameObject>) {
            t->SetActive(active);
        } else {
            t->gameObject().SetActive(active);
        }
    }
}
} // namespace

void LevelClearedMenu::Awake()
{
    SetupFadeAnimations();
    // The buttons come with the sub-menu at the end of the main animation: next, then menu, capture, retry.
    m_navigationData = std::make_unique<NavigationData>();
    m_navigationData->Add(nextButton.get());
    m_navigationData->Add(std::vector<ButtonHandler*>{menuButton.get(), captureScreenshotButton.get(), retryButton.get()});
    CheckNavigationDataIntegrity();
    // The rays and star glows take only the colour channels of the difficulty; their alpha is set
    // separately because the fades drive it. The glows start at zero because StarFlyIn fades from
    // whatever alpha it finds.
    const glm::vec4 difficulty = UISharedConfiguration::instance()->GetDifficultyColorSettings().color;
    if (SpriteRenderer* rays = lightRays.get()) {
        rays->color = glm::vec4(glm::vec3(difficulty), LIGHT_RAYS_ALPHA);
    }
    if (MultilanguageFieldFormat* format = levelClearedFormat.get()) {
        format->SetArgument(0, NumberStrings::GetString(GameManager::CurrentWorldId()));
        format->SetArgument(1, NumberStrings::GetString(GameManager::CurrentLevelId()));
    }
    for (const Star& star : stars) {
        if (SpriteRenderer* glow = star.starGlow.get()) {
            glow->color = glm::vec4(glm::vec3(difficulty), 0.0f);
        }
        if (SpriteRenderer* on = star.starEnabled.get()) {
            on->color = glm::vec4(1.0f); // white; a perfect game turns them to the difficulty's colour
        }
        if (SpriteRenderer* sheen = star.starPerfectGlow.get()) {
            sheen->gameObject().SetActive(false);
            if (Material* material = perfectStarGlowMaterial.get()) {
                // The sheens of all stars share this one material, so a single Restart or Scroll
                // call on it moves them together.
                sheen->SetSharedMaterial(material);
            }
        }
    }
    if (TextRenderer* perfect = perfectText.get()) {
        perfect->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
    }
    const auto connect = [](const Ref<ButtonHandler>& button, std::function<void()> action) {
        if (ButtonHandler* b = button.get()) {
            b->SetOnClickCallback(std::move(action));
        }
    };
    connect(nextButton, [] {
        if (GameManager* game = Game()) {
            game->LoadNextLevel();
        }
    });
    connect(retryButton, [] {
        if (GameManager* game = Game()) {
            game->RestartLevel();
        }
    });
    connect(menuButton, [] {
        if (GameManager* game = Game()) {
            game->QuitLevel();
        }
    });
    // These callbacks hold a Ref instead of the raw this pointer and resolve it at the click, so a
    // click that arrives when the menu no longer exists does nothing.
    const Ref<LevelClearedMenu> self = refAs<LevelClearedMenu>();
    connect(captureScreenshotButton, [self] {
        if (LevelClearedMenu* menu = self.get()) {
            menu->Capture();
        }
    });
    connect(shareScreenshotButton, [self] {
        if (LevelClearedMenu* menu = self.get()) {
            menu->Share();
        }
    });
    connect(rateAppButton, [self] {
        if (LevelClearedMenu* menu = self.get()) {
            menu->Rate();
        }
    });
    SetActive(subMenu, false);
    SetActive(shareScreenshotContainer, false);
}

// Prepares the menu before the animation plays. A new highscore shows its own label; otherwise an
// earlier best above zero is shown, so 1200 reads as a number with commas. With neither, as on a
// previous score of 0 without a highscore, the score container is shifted by the configured
// offset. The shift is added to the current position, so a second call in that case would move it
// again.
void LevelClearedMenu::UpdateValues(bool isHighscore, int previousHighscore)
{
    if (TextRenderer* score = scoreText.get()) {
        const auto& look = UISharedConfiguration::instance()->GetDifficultyColorSettings();
        const glm::vec4 top(1.0f);
        score->enableVertexGradient = true;
        score->colorGradient.topLeft = top;
        score->colorGradient.topRight = top;
        score->colorGradient.bottomLeft = look.color;
        score->colorGradient.bottomRight = look.color;
    }
    SetActive(perfectText, false);
    SetActive(newHighscoreText, isHighscore);
    const bool best = previousHighscore > 0 && !isHighscore;
    if (MultilanguageFieldFormat* format = bestScoreFormat.get()) {
        format->gameObject().SetActive(best);
        if (best) {
            format->SetArgument(0, Tools::GetCommasFormattedNumber(previousHighscore));
        }
    }
    if (!isHighscore && !best) {
        if (GameObject* container = scoreContainer.get()) {
            glm::vec3 p = container->transform().localPosition();
            p.y += scoreContainerPosYOffset_IfNotBestOrHighscore;
            container->transform().SetLocalPosition(p);
        }
    }
    // Stars and rays go back to their unearned look here; MainAnimation switches on only what was
    // earned.
    SetActive(lightRays, false);
    for (const Star& star : stars) {
        SetActive(star.starEnabled, false);
        SetActive(star.starDisabled, true);
    }
}

void LevelClearedMenu::Show()
{
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(GameSound::OnClickButton);
    }
    // The object is activated before the fade begins, and the main animation starts from the
    // fade's completion callback, so the numbers do not count while the menu is still fading in.
    gameObject().SetActive(true);
    const Ref<LevelClearedMenu> self = refAs<LevelClearedMenu>();
    FadeIn([self] {
        if (LevelClearedMenu* menu = self.get()) {
            menu->StartSequence(menu->MainAnimation());
        }
    });
}

// Raises the text from zero to the target, one step per frame, then holds briefly. A target of
// zero or less ends at once: the text is left as it was and there is no pause. The loop relies on
// CountStep giving a positive step.
Sequence LevelClearedMenu::CountUp(Ref<TextRenderer> text, int target)
{
    if (target <= 0) {
        co_return;
    }
    const int step = CountStep(target);
    int value = 0;
    int frame = 0;
    while (value < target) {
        if (frame == 0) {
            PlaySound(GameSound::CoinPickup);
        }
        // The sound repeats every SCORE_ANIMATION_SOUND_SKIP_FRAMES + 1 frames: with 3, frame runs
        // 0, 1, 2, 3 and then 0 again, which plays it on every fourth frame.
        frame = frame >= SCORE_ANIMATION_SOUND_SKIP_FRAMES ? 0 : frame + 1;
        // The clamp makes the last value exact: at 90 of 95 with a step of 10, the text shows 95
        // and not 100.
        value = std::min(target, value + step);
        if (TextRenderer* t = text.get()) {
            t->SetText(Tools::GetCommasFormattedNumber(value));
        }
        co_await NextFrame();
    }
    co_await Seconds(SCORE_POSTANIMATION_WAIT_TIME);
}

// Takes the star by value so that the coroutine keeps its own copy of the references while it is
// suspended. The resting position and scale are read before anything moves, since the animation
// has to end on them.
Sequence LevelClearedMenu::StarFlyIn(Star star)
{
    SpriteRenderer* on = star.starEnabled.get();
    if (!on) {
        co_return;
    }
    Transform& t = on->transform();
    const glm::vec3 place = t.localPosition();
    const glm::vec3 scale = t.localScale();
    co_await AnimationTools::MoveTransform(STARS_ANIMATION_INTERVAL * STAR_SUBANIMATION_START_T, t,
                                           {place.x, place.y, STAR_ANIMATION_POSITION_Z}, place, false);
    SetActive(star.starDisabled, false);
    PlaySound(GameSound::OnSelectButton);
    // What the flight leaves of the interval is split between growing and shrinking, so the whole
    // effect fills one STARS_ANIMATION_INTERVAL. With an interval of 1 second and a start fraction
    // of 0.6, the star flies for 0.6 and then grows and shrinks for 0.2 each.
    const float half = (STARS_ANIMATION_INTERVAL - STARS_ANIMATION_INTERVAL * STAR_SUBANIMATION_START_T) * 0.5f;
    SpriteRenderer* glow = star.starGlow.get();
    if (glow) {
        glow->gameObject().SetActive(true);
        // Started without being awaited, so the glow brightens while the star grows; the fade-out
        // below runs beside the shrinking in the same way.
        StartSequence(AnimationTools::Fade(*glow, glow->color.a, STAR_GLOWALPHA_MAX, half));
    }
    co_await AnimationTools::ScaleTransform(half, t, scale, scale * STAR_SCALEANIMATION_MULTIPLIER);
    if (glow) {
        StartSequence(AnimationTools::Fade(*glow, STAR_GLOWALPHA_MAX, 0.0f, half));
    }
    co_await AnimationTools::ScaleTransform(half, t, scale * STAR_SCALEANIMATION_MULTIPLIER, scale);
    if (SpriteRenderer* g = star.starGlow.get()) {
        g->gameObject().SetActive(false);
    }
}

Sequence LevelClearedMenu::MainAnimation()
{
    // The three results are read once, before the first wait, so the counts do not depend on the
    // game manager staying around during the animation.
    GameManager* game = Game();
    const int score = game ? game->score() : 0;
    const int coins = game ? game->coins() : 0;
    const int combo = game ? game->MaxCombo() : 0;
    {
        Sequence step = CountUp(scoreText, score);
        co_await std::move(step);
    }
    {
        Sequence step = CountUp(coinsText, coins);
        co_await std::move(step);
    }
    {
        Sequence step = CountUp(maxComboText, combo);
        co_await std::move(step);
    }

    const UIController* ui = UIController::IsInstanced() ? UIController::instance() : nullptr;
    int earned = 0;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // Stars count from the first without gaps: if stars 0 and 2 were enabled but 1 was not,
        // the loop would stop with one earned. Without a UI controller none are shown.
        if (!ui || !ui->isStarEnabled(static_cast<int>(i))) {
            break;
        }
        SetActive(stars[i].starEnabled, true);
        StartSequence(StarFlyIn(stars[i]));
        ++earned;
        // The fly-in runs on its own, and this wait of equal length keeps the stars coming one
        // after another.
        co_await Seconds(STARS_ANIMATION_INTERVAL);
    }
    // Fetched again because several waits have passed since the first lookup.
    game = Game();
    if (game && game->IsPerfectGame()) {
        // Runs beside this sequence, so the waits below set the pace: the fanfare sounds one star
        // interval after the perfect text starts, and the sub-menu follows PERFECT_DURATION plus
        // half a second later.
        StartSequence(PerfectAnimation());
        co_await Seconds(STARS_ANIMATION_INTERVAL);
        PlaySound(GameSound::OnReachMaxSpeed); // the perfect game's fanfare
        co_await Seconds(PERFECT_DURATION + 0.5f);
    }
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(GameMusic::LevelCleared, true);
    }
    ShowSubMenu();
    // The rays need the full set of stars. The second test matters when the list is empty, where 0
    // earned would equal a size of 0.
    if (earned == static_cast<int>(stars.size()) && earned > 0) {
        if (SpriteRenderer* rays = lightRays.get()) {
            rays->gameObject().SetActive(true);
            StartSequence(AnimationTools::Fade(*rays, 0.0f, LIGHT_RAYS_ALPHA, 1.0f));
            m_lightRaysTurning = true;
        }
    }
    m_mainAnimationFinished = true;
}

// Flies the perfect text away first, then lights the sheens and tints the stars. The text is made
// opaque here because Awake left it with zero alpha.
Sequence LevelClearedMenu::PerfectAnimation()
{
    if (TextRenderer* perfect = perfectText.get()) {
        perfect->gameObject().SetActive(true);
        perfect->color = glm::vec4(1.0f);
        TextTweens::Flight flight;
        flight.toPosition = {0.0f, 3.0f, 0.0f};
        flight.alphaBeginT = 0.7f;
        flight.sizeBeginT = 0.7f;
        flight.startFontSizeMultiplier = 1.0f;
        flight.endFontSizeMultiplier = 0.25f;
        flight.duration = PERFECT_DURATION;
        Sequence fly = TextTweens::LerpScorePopupText(perfect->refAs<TextRenderer>(), flight);
        co_await std::move(fly);
    }
    const glm::vec4 difficulty = UISharedConfiguration::instance()->GetDifficultyColorSettings().color;
    for (const Star& star : stars) {
        if (SpriteRenderer* sheen = star.starPerfectGlow.get()) {
            sheen->gameObject().SetActive(true);
        }
    }
    if (Material* material = perfectStarGlowMaterial.get()) {
        // The sheen is restarted before the flag lets Update scroll it, so the scrolling begins
        // from the restarted state.
        PerfectStarSheen::Restart(*material);
    }
    m_perfectGlowScrolling = true;
    // Blends the stars from white to the difficulty's colour. The loop leaves before t reaches 1:
    // for a duration of 1 second and frames of 0.4, t is 0, 0.4 and 0.8. The pass after it
    // therefore sets the exact final colour.
    for (float elapsed = 0.0f; elapsed < PERFECT_STARS_TINT_DURATION; elapsed += time().deltaTime()) {
        const float t = elapsed / PERFECT_STARS_TINT_DURATION;
        for (const Star& star : stars) {
            if (SpriteRenderer* on = star.starEnabled.get()) {
                on->color = glm::mix(glm::vec4(1.0f), difficulty, t);
            }
        }
        co_await NextFrame();
    }
    for (const Star& star : stars) {
        if (SpriteRenderer* on = star.starEnabled.get()) {
            on->color = difficulty;
        }
    }
}

// Advances the sheen and the turning rays, each only once its flag is set. Both are scaled by the
// frame time, so their speed does not depend on the frame rate.
void LevelClearedMenu::Update()
{
    if (m_perfectGlowScrolling) {
        if (Material* material = perfectStarGlowMaterial.get()) {
            PerfectStarSheen::Scroll(*material, time().deltaTime());
        }
    }
    if (!m_lightRaysTurning) {
        return;
    }
    if (SpriteRenderer* rays = lightRays.get()) {
        Transform& t = rays->transform();
        glm::vec3 angles = t.localEulerAngles();
        angles.z += lightRaysRotationSpeed * time().deltaTime();
        t.SetLocalEulerAngles(angles);
    }
}

void LevelClearedMenu::ShowSubMenu()
{
    // Decided before the sub-menu becomes active, so the rate button does not pop in or out after
    // the others appear.
    UpdateRateButton();
    SetActive(subMenu, true);
    if (GameObject* buttons = subMenu.get()) {
        std::vector<SpriteRenderer*> sprites = buttons->GetComponentsInChildren<SpriteRenderer>();
        std::vector<TextRenderer*> texts = buttons->GetComponentsInChildren<TextRenderer>();
        StartSequence(AnimationTools::Fade(0.0f, 1.0f, FADE_DURATION * 0.5f, texts));
    }
    LogButtons(); // the buttons the player can press now
    if (GamepadController::IsInstanced()) {
        GamepadController::instance()->OnNavigationItemVisibilityChange(
            {nextButton.get(), menuButton.get(), captureScreenshotButton.get(), retryButton.get()});
    }
}

// The rate button needs save data with the required level cleared, and gives way while the share
// container is active. Code that switches that container must call this afterwards, as Capture and
// ShowScreenshot do.
void LevelClearedMenu::UpdateRateButton()
{
    const DataManager* data = DataManager::instance();
    const GameObject* share = shareScreenshotContainer.get();
    const bool sharing = share && share->activeSelf();
    const bool show = data && RateData::IsRequiredLevelCleared(data->saveData().dataSlots) && !sharing;
    SetActive(rateAppButton, show);
}

// The parameters come from the UI controller, so nothing is sent when it or the game manager is
// absent.
void LevelClearedMenu::SendEvent(const char* name) const
{
    if (!Game() || !UIController::IsInstanced()) {
        return;
    }
    Runtime::Current().services().analytics().SendCustomEvent(name, UIController::instance()->LevelMenuEventParameters());
}

void LevelClearedMenu::Capture()
{
    UIController* ui = UIController::IsInstanced() ? UIController::instance() : nullptr;
    if (!ui) {
        return;
    }
    // An earlier preview is put away before the new capture, which may bring the rate button back
    // until ShowScreenshot runs.
    SetActive(shareScreenshotContainer, false);
    UpdateRateButton();
    // The lambda captures nothing and receives its references as parameters, because parameters
    // are copied into the coroutine's frame. Captures would live in the temporary lambda object,
    // which is gone once this statement ends, while the sequence is still waiting.
    StartSequence([](Ref<LevelClearedMenu> menu, Ref<UIController> controller) -> Sequence {
        co_await NextFrame();
        if (UIController* c = controller.get()) {
            // The field without the menus' cameras and dimming, drawn again for the picture.
            // Made before it is awaited: a temporary inside the co_await would be destroyed twice.
            Sequence capture = c->CaptureScreenshot_RenderTexture(true);
            co_await std::move(capture);
        }
        // Both references are resolved again after the capture, as either object may have been
        // destroyed while it ran.
        LevelClearedMenu* m = menu.get();
        UIController* c = controller.get();
        if (!m || !c) {
            co_return;
        }
        m->ShowScreenshot(c->GetScreenshot());
        m->LogButtons(); // share now stands beside the preview
        m->SendEvent("CaptureScreenshotLevelCleared");
    }(refAs<LevelClearedMenu>(), ui->refAs<UIController>()));
}

// A null picture and an empty one are treated alike: the share container stays hidden and the
// preview receives null. The rate button is updated last because it depends on the container's
// state.
void LevelClearedMenu::ShowScreenshot(const Image* picture)
{
    const bool shown = picture && !picture->empty();
    SetActive(shareScreenshotContainer, shown);
    ScreenshotPreview::Show(runtime(), screenshotRenderer.get(), shown ? picture : nullptr);
    UpdateRateButton();
}

void LevelClearedMenu::Share()
{
    StartSequence([](Ref<LevelClearedMenu> menu) -> Sequence {
        co_await NextFrame();
        LevelClearedMenu* m = menu.get();
        GameManager* g = GameManager::IsInstanced() ? GameManager::instance() : nullptr;
        if (!m || !g || !UIController::IsInstanced()) {
            co_return;
        }
        // The picture held since the capture; none is refused (and logged) by the share itself.
        const Image* picture = UIController::instance()->GetScreenshot();
        std::string text = TextTable::Text("LevelClearedSubMenu.SHARE_SCREENSHOT_TEXT").GetString();
        // The order is fixed by the placeholders in the translated text: score, highest combo,
        // world, level.
        TextSubstitution::FillArguments(text, {Tools::GetCommasFormattedNumber(g->score()), NumberStrings::GetString(g->MaxCombo()),
                                               NumberStrings::GetString(GameManager::CurrentWorldId()),
                                               NumberStrings::GetString(GameManager::CurrentLevelId())});
        // Appended after the substitution, so the link is not scanned for placeholders.
        text += "\n" + Tools::GetStoreDownloadLink();
        Tools::ShareScreenshot(picture, "Kelvane.png", TextTable::Text("LevelClearedSubMenu.SHARE_SCREENSHOT_SUBJECT").GetString(), text);
        m->SendEvent("ShareScreenshotLevelCleared");
    }(refAs<LevelClearedMenu>()));
}

// The status becomes Rated as soon as the button is pressed, whatever the player then does, and is
// saved at once. The event is sent even when there is no save data to update.
void LevelClearedMenu::Rate()
{
    Tools::RateApplication();
    if (DataManager* data = DataManager::instance()) {
        data->saveData().rateData.UpdateStatus(RateData::RateStatus::Rated);
        data->Save();
    }
    SendEvent("RateAppLevelCleared");
}

} // namespace kelvane
