/*
 * Turns the state of play into what the scene's texts, bars and icons show, and passes the back
 * key and the end of a level on to the plugged-in menus. Score, lives and coins are read from the
 * game manager when an update method is called, while the ball speed is polled by a repeating
 * sequence. Score and speed remember the last value shown and do nothing when it has not changed.
 * Waking comes first, because it records the scene's own sizes and the overlay's alpha before
 * anything here alters them. Screenshots and the list of translated texts are kept here for other
 * interface code to use.
 */
#include "ui/UIController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/GameManager.h"
#include "core/LevelAnalytics.h"
#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "foundation/PoolManager.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/MultilanguageFieldFormat.h"
#include "foundation/PlaySession.h"
#include "foundation/ServiceSlot.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderRegistry.h"
#include "platform/objects/GameObject.h"
#include "platform/input/Input.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "play/BallController.h"
#include "progress/SettingsManager.h"
#include "foundation/ScreenController.h"
#include "foundation/GamepadController.h"
#include "ui/InLevelInterface.h"
#include "ui/NumberStrings.h"
#include "core/ThreeStarRule.h"
#include "ui/TextTweens.h"
#include "foundation/TopCamera.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane {
namespace {
// Leaves the height alone and accepts a null sprite, so callers can pass a reference's pointer
// unchecked.
void SetWidth(SpriteRenderer* sprite, float width)
{
    if (sprite) {
        sprite->size.x = width;
    }
}

} // namespace

UIController::Menus& UIController::menus() { return ServiceSlot<Menus>::Get(); }

void UIController::PlaceOnScreen()
{
    ScreenController& screen = *ScreenController::instance();
    const float top = screen.GetScreenBoundaryYMax();
    const float left = screen.GetScreenBoundaryXMin();
    const float right = screen.GetScreenBoundaryXMax();
    // Each anchor keeps its own depth; only x and y follow the screen.
    const auto place = [](const Ref<GameObject>& anchor, float x, float y) {
        if (GameObject* object = anchor.get()) {
            const glm::vec3 p = object->transform().position();
            object->transform().SetPosition({x, y, p.z});
        }
    };
    place(topLeftAnchor, left, top);
    place(topAnchor, (left + right) * 0.5f, top);
    place(topRightAnchor, right, top);
    for (const Ref<SpriteRenderer>& band : {strip, topLine}) {
        if (SpriteRenderer* sprite = band.get()) {
            // Both the sprite's own width and the renderer's are set to the full span: bounds of
            // -9 and 9 give 18.
            sprite->sprite.size.x = right - left;
            sprite->size.x = right - left;
        }
    }
}

void UIController::Awake()
{
    // The scene's setting is only the fallback for a preference that has not been stored.
    enableFPS_display = runtime().preferences().GetInt(PrefsKey_ShowFPS, enableFPS_display ? 1 : 0) != 0;
    UISharedConfiguration& shared = *UISharedConfiguration::instance();
    InLevelInterface::FillDifficultyLooks(shared);
    const glm::vec4 difficulty = shared.GetDifficultyColorSettings().color;
    if (SpriteRenderer* line = topLine.get()) {
        // Takes the difficulty's hue but keeps the alpha the line has in the scene.
        line->color = glm::vec4(glm::vec3(difficulty), line->color.a);
    }
    if (TextRenderer* number = combo.comboText.get()) {
        number->color = difficulty;
    }
    PlaceOnScreen();
    SetWidth(speedBarInactive.get(), SPEED_BAR_INACTIVE_WIDTH);
    if (SpriteRenderer* fill = starsBarActive.get()) {
        // Only the height matters here: RefreshStarsBar, called further down, rebuilds the bar's
        // size from it and a newly computed width.
        m_starsBarActiveSize = {0.0f, fill->size.y};
        fill->size.x = 0.0f;
        const auto& colors = UISharedConfiguration::instance()->GetDifficultyColorSettings();
        fill->color = colors.color;
    }
    floatingTexts.ReadDefaults();
    if (TextRenderer* text = scoreText.get()) {
        // Read before any pulse has run; ScorePulse returns both score texts to this size, so a
        // value taken mid-pulse would leave them enlarged.
        m_scoreDefaultFontSize = text->fontSize;
    }
    if (TextRenderer* fps = fpsText.get()) {
        if (enableFPS_display) {
            fps->SetText("");
        } else {
            fps->gameObject().SetActive(false);
        }
    }
    m_speedRate = 0;
    m_fpsCacheSum = 0.0f;
    m_fpsCacheFrames = 0;
    // SetScore ignores a value equal to this one, so a first score of 0 leaves the texts as the
    // scene made them and plays no pulse.
    m_score = 0;
    combo.Initialize(*this);
    RefreshStarsBar();
    if (Camera* camera = menuCamera.get()) {
        camera->gameObject().SetActive(false);
    }
    PreAwake();
}

// Runs once, from Awake or earlier from GetMenuOverlayDefaultAlpha, whichever comes first. Without
// the guard a second run would record the alpha of 0 that the first one set, and the default would
// be lost.
void UIController::PreAwake()
{
    if (m_preAwaked) {
        return;
    }
    m_preAwaked = true;
    if (SpriteRenderer* overlay = menuOverlay.get()) {
        m_menuOverlayDefaultAlpha = overlay->color.a;
        overlay->color.a = 0.0f;
        overlay->gameObject().SetActive(false);
    }
    const TagsAndLayers& layers = runtime().tagsAndLayers();
    // A negative number means there is no such layer; SetMenuOverlayActive checks for that before
    // using it.
    m_layerUI = layers.FindLayer(LAYER_UI);
    m_layerUIGamePerspective = layers.FindLayer(LAYER_UI_GAMEPERSPECTIVE);
}

void UIController::Start()
{
    // A missing audio controller counts as no voices. A mismatch is only logged and the start goes
    // on.
    const int voices = AudioController::instance() ? AudioController::instance()->GetComboVoicesSize() : 0;
    const int messages = static_cast<int>(ComboDisplay::Messages().size());
    if (voices != messages) {
        Log::Warning("Warning: Missing audio files. There is a total of " + std::to_string(messages) +
                     " combo messages, but size of audio clips array is " + std::to_string(voices));
    }
    if (TextRenderer* shadow = scoreShadowText.get()) {
        shadow->color = UISharedConfiguration::instance()->GetDifficultyColorSettings().color;
    }
    combo.StartPreload();
}

void UIController::OnEnable()
{
    EventHandler::OnLocalizationChange.Subscribe(this, &UIController::OnLocalizationChange);
    EventHandler::OnPaddleMovePosition.Subscribe(this, &UIController::OnPaddleMovePosition);
    // Catches up with a language change made while the controller was disabled and not subscribed.
    OnLocalizationChange();
}

void UIController::OnDisable()
{
    EventHandler::OnLocalizationChange.Unsubscribe(this, &UIController::OnLocalizationChange);
    EventHandler::OnPaddleMovePosition.Unsubscribe(this, &UIController::OnPaddleMovePosition);
}

void UIController::Update()
{
    const Input& input = Input::Of(runtime());
    const bool pad = GamepadController::GamepadActive();
    // Escape and Start share one condition, so pressing both in the same frame acts once. The B
    // button differs by its first argument, which reaches the pause menu through OnPressBackKey.
    if (input.GetKeyDown(KeyCode::Escape) || (pad && GamepadController::ButtonDown(GamepadProfile::Button::Start))) {
        OnPressBackKey(false, true);
    }
    if (pad && GamepadController::ButtonDown(GamepadProfile::Button::B)) {
        OnPressBackKey(true, true);
    }
    // The combo display gets real time, not game time, so the value it receives keeps growing
    // during a pause.
    combo.Update(time().realtimeSinceStartup());
    if (enableFPS_display) {
        RefreshFps();
    }
}

// Shows the mean of the frame rates seen during one interval. Frames of 0.016 and 0.02 seconds add
// 62.5 and 50, and the mean of 56.25 is shown as 56. Rates come from real time, but the interval
// runs on game time, so the counter stands still while the game is paused.
void UIController::RefreshFps()
{
    const float step = time().deltaTime();
    const float real = time().unscaledDeltaTime();
    if (step > 0.0f && real > 0.0f) {
        m_fpsCacheSum += 1.0f / real;
        ++m_fpsCacheFrames;
    }
    m_fpsElapsed += step;
    if (m_fpsElapsed < fpsUpdateInterval) {
        return;
    }
    m_fpsElapsed = 0.0f;
    // Guards the division below when no frame was counted since the last refresh.
    if (m_fpsCacheFrames == 0) {
        return;
    }
    const int fps = static_cast<int>(std::nearbyint(m_fpsCacheSum / static_cast<float>(m_fpsCacheFrames)));
    m_fpsCacheSum = 0.0f;
    m_fpsCacheFrames = 0;
    // The text is set only for a new number, which spares rebuilding it at every interval.
    if (fps != m_lastFPS) {
        m_lastFPS = fps;
        if (TextRenderer* text = fpsText.get()) {
            text->SetText(NumberStrings::GetString(fps));
        }
    }
}

void UIController::OnApplicationPause(bool paused)
{
    if (!paused || !GameManager::IsInstanced() || !BallController::IsInstanced()) {
        return;
    }
    GameManager& game = *GameManager::instance();
    // The paused check matters because the back key toggles the pause menu: on a game that is
    // already paused it could close the menu and resume play.
    if (!BallController::instance()->HasActiveBalls() || game.isGamePaused()) {
        return;
    }
    // Raised only around the call, so code that runs inside it can tell an application pause from
    // a key press.
    game.IsApplicationPauseExecution = true;
    OnPressBackKey(false, true);
    game.IsApplicationPauseExecution = false;
}

// One press deals with one layer, the topmost first: an open system message, then the continue
// menu, then the pause menu. The early returns keep a single press from closing two of them.
void UIController::OnPressBackKey(bool gamepadMenuBackButton, bool autoCaptureScreenshot)
{
    Menus& m = menus();
    if (m.IsSystemMessageOpen()) {
        m.CloseActiveMessage();
        return;
    }
    if (m.IsContinueMenuOpen()) {
        m.CloseContinueMenu();
        return;
    }
    if (GameManager::IsInstanced() && !GameManager::instance()->IsGameOver()) {
        m.OnPressPauseBackKey(gamepadMenuBackButton, autoCaptureScreenshot);
    }
    // Game over: the level-failed and level-cleared menus keep to their own buttons.
}

void UIController::UpdateAll()
{
    UpdateScoreImmediate();
    UpdateSpeed();
    UpdateLives();
    UpdateCombo();
    UpdateCoins();
}

void UIController::UpdateLevel(int worldId, int levelId)
{
    // Argument 0 of the caption's format is the world and argument 1 the level.
    if (MultilanguageFieldFormat* field = levelField.get()) {
        field->SetArgument(0, NumberStrings::GetString(worldId));
        field->SetArgument(1, NumberStrings::GetString(levelId));
    }
}

void UIController::UpdateScoreImmediate() { SetScore(GameManager::instance()->score()); }

void UIController::SetScore(int value)
{
    if (value == m_score) {
        return;
    }
    m_score = value;
    const std::string text = NumberStrings::GetString(value);
    for (const Ref<TextRenderer>& score : {scoreText, scoreShadowText}) {
        if (TextRenderer* t = score.get()) {
            t->SetText(text);
        }
    }
    // Two pulses running together would both write the font size each frame. The old one is
    // stopped, and the new one starts again from the enlarged size.
    if (runtime().sequences().IsRunning(m_scorePulse)) {
        StopSequence(m_scorePulse);
    }
    // Starts after the texts are set, so the pulse enlarges the new number.
    m_scorePulse = StartSequence(ScorePulse());
    RefreshStarsBar();
}

Sequence UIController::ScorePulse()
{
    {
        // With a default size of 4 and a factor of 1.5, the score and its shadow jump to 6 and
        // shrink back to 4 together.
        Sequence step = TextTweens::LerpFontSize(m_scoreDefaultFontSize * scoreAnimationParameters.fontSizeChange,
                                      m_scoreDefaultFontSize, scoreAnimationParameters.duration,
                                      std::array<Ref<TextRenderer>, 2>{scoreText, scoreShadowText});
        co_await std::move(step);
    }
}

// The icons are worked out from the bar's fill and not from the score directly, so bar and stars
// cannot disagree. Without a game manager the fill is 0.
void UIController::RefreshStarsBar()
{
    const GameManager* game = GameManager::IsInstanced() ? GameManager::instance() : nullptr;
    const float fill = game ? ThreeStarRule::FillWidth(m_score, game->totalBricksBaseScorePoints(),
                                                       game->totalExplosiveBricksSpawned())
                            : 0.0f;
    if (SpriteRenderer* bar = starsBarActive.get()) {
        bar->size = {fill, m_starsBarActiveSize.y};
        // An empty bar is switched off altogether instead of being drawn with zero width.
        bar->gameObject().SetActive(fill > 0.0f);
    }
    const int icons = static_cast<int>(stars.size());
    const int earned = ThreeStarRule::EarnedStars(fill, icons);
    // Kept for isStarEnabled and GetStars, which answer from this last refresh without computing
    // anything anew.
    m_starsEarned = earned;
    const auto& colors = UISharedConfiguration::instance()->GetDifficultyColorSettings();
    for (int i = 0; i < icons; ++i) {
        if (SpriteRenderer* star = stars[static_cast<std::size_t>(i)].get()) {
            const bool on = i < earned;
            star->sprite = on ? colors.starEnabled : starDisabled;
            star->color = on ? glm::vec4(1.0f) : starDisabledColor;
        }
    }
}

// Counts icons, so the result cannot exceed the number of stars in the scene.
int UIController::GetStars() const
{
    int lit = 0;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        lit += isStarEnabled(i) ? 1 : 0;
    }
    return lit;
}

// Where a manager is not instanced, its values are sent as 0 or false, so the event always carries
// the same set of keys.
Analytics::Parameters UIController::LevelMenuEventParameters() const
{
    const GameManager* game = GameManager::IsInstanced() ? GameManager::instance() : nullptr;
    const SettingsManager* settings = SettingsManager::IsInstanced() ? SettingsManager::instance() : nullptr;
    return Analytics::Parameters{
        {"level_index", static_cast<std::int64_t>(game ? game->GetCurrentLevelIndex() : 0)},
        {"worldId", static_cast<std::int64_t>(GameManager::CurrentWorldId())},
        {"levelId", static_cast<std::int64_t>(GameManager::CurrentLevelId())},
        {"difficulty", static_cast<std::int64_t>(settings ? static_cast<int>(settings->difficulty()) : 0)},
        {"stars", static_cast<std::int64_t>(GetStars())},
        {"perfect", game && game->IsPerfectGame()},
        {"maxCombo", static_cast<std::int64_t>(game ? game->MaxCombo() : 0)}};
}

bool UIController::isStarEnabled(int index) const
{
    // A negative index needs its own check, since it would pass the comparison with the earned
    // count below.
    if (index < 0 || index >= static_cast<int>(stars.size())) {
        return false;
    }
    return index < m_starsEarned;
}

void UIController::UpdateLives()
{
    // The game manager is read only when there is a text to fill, and it must exist by then.
    if (TextRenderer* text = livesText.get()) {
        text->SetText(NumberStrings::GetString(GameManager::instance()->lives()));
    }
}

void UIController::UpdateCoins()
{
    TextRenderer* text = coinsText.get();
    if (!text) {
        return;
    }
    const int coins = GameManager::instance()->coins();
    text->SetText(NumberStrings::GetString(coins));
    if (coins == 10) {
        if (GameObject* container = speedContainer.get()) {
            glm::vec3 position = container->transform().localPosition();
            position.x += speedContainerOffsetXOnCoin2Digits;
            container->transform().SetLocalPosition(position);
        }
    } else if (coins == 100) {
        text->fontSize = coinFontSizeOn3Digits;
        text->characterSpacing = coinCharSpacingOn3Digits;
    }
}

void UIController::CreatePools()
{
    // The number of explosive bricks in the level is handed to the floating texts for their pools;
    // it is 0 without a game manager.
    const int explosive = GameManager::IsInstanced() ? GameManager::instance()->GetExplosiveBricksAmountInThisLevel() : 0;
    floatingTexts.CreatePools(*this, explosive);
    // Without a message template there is neither a pool nor a preload. The preload comes after
    // the pool has been created.
    if (GameObject* message = combo.comboMessageAnimationParameters.templateObject) {
        PoolManager::instance()->CreatePoolIfNotExists<ObjectPool>(*message, ComboDisplay::COMBO_MESSAGE_POOL_SIZE);
        combo.StartMessagePreload();
    }
    // Room for every floating text the pools hold at once, so that showing one never grows the list.
    m_activeMultilanguageTextList.reserve(FloatingTexts::POWER_UP_TEXT_POOL_SIZE + ComboDisplay::COMBO_MESSAGE_POOL_SIZE + 2);
}

void UIController::StartUpdatingSpeed()
{
    // Only one refresh loop may run; a second start is logged and ignored, and the first keeps
    // going.
    if (runtime().sequences().IsRunning(m_speedRefresh)) {
        Log::Error("Error: speedCoroutine already started");
        return;
    }
    m_speedRefresh = StartSequence(SpeedRefresh());
}

// Has no end of its own: it runs until StopUpdatingSpeed stops it. The bar is refreshed before the
// first wait, so it is right from the start.
Sequence UIController::SpeedRefresh()
{
    while (true) {
        UpdateSpeed();
        co_await Seconds(ballSpeedUpdateEventInterval);
    }
}

void UIController::StopUpdatingSpeed()
{
    // One last reading, so the bar and the session's rate hold the speed at the moment of
    // stopping.
    UpdateSpeed();
    if (runtime().sequences().IsRunning(m_speedRefresh)) {
        StopSequence(m_speedRefresh);
    }
    m_speedRefresh = {};
}

void UIController::UpdateSpeed()
{
    // Without a ball controller the last shown rate stays.
    if (BallController::IsInstanced()) {
        SetSpeedRate(BallController::instance()->GetSpeedRate());
    }
}

void UIController::SetSpeedRate(int value)
{
    if (value == m_speedRate) {
        return;
    }
    m_speedRate = value;
    // The session's rate is held at 1 or more, because brick points are multiplied by it and a
    // rate of 0 would wipe them out.
    PlaySession::Current().speedRate = std::max(1, value);
    // The bar is one unit shorter than the rate: rate 5 gives a width of 4, and rate 9 gives 8,
    // the full width of the inactive bar. Rates of 0 and 1 both give an empty bar, which is then
    // switched off.
    SetWidth(speedBarActive.get(), static_cast<float>(std::max(0, value - 1)));
    if (SpriteRenderer* fill = speedBarActive.get()) {
        fill->gameObject().SetActive(value > 1);
    }
    // Raised last, so listeners that read the rate already find the new one.
    EventHandler::SpeedChange();
}

void UIController::ShowContinueMenu()
{
    // The menu camera is switched on before the menu opens; the failed and cleared menus follow
    // the same order.
    OnOpenGameOverMenu();
    menus().OpenContinueMenu();
}

void UIController::ShowLevelFailedMenu()
{
    const GameManager& game = *GameManager::instance();
    // The failure is reported here, when the failed menu opens; ShowContinueMenu reports nothing.
    LevelAnalytics().LevelFail(game.GetCurrentLevelIndex(), GameManager::CurrentWorldId(), GameManager::CurrentLevelId(),
                               static_cast<int>(SettingsManager::instance()->difficulty()));
    OnOpenGameOverMenu();
    menus().OpenLevelFailedMenu();
}

void UIController::ShowLevelClearedMenu(bool isHighscore, int previousHighscore)
{
    OnOpenGameOverMenu();
    menus().OpenLevelClearedMenu(isHighscore, previousHighscore);
}

void UIController::OnOpenGameOverMenu()
{
    if (Camera* camera = menuCamera.get()) {
        camera->gameObject().SetActive(true);
    }
}

void UIController::OnCloseGameOverMenu()
{
    if (Camera* camera = menuCamera.get()) {
        camera->gameObject().SetActive(false);
    }
}

Camera* UIController::GetMenuCamera() const { return menuCamera.get(); }

void UIController::SetMenuOverlayActive(bool active)
{
    SpriteRenderer* overlay = menuOverlay.get();
    if (!overlay) {
        return;
    }
    // Switches the object only. PreAwake set the overlay's alpha to 0 and this method does not
    // raise it; GetMenuOverlayDefaultAlpha tells a caller which alpha to raise it to.
    overlay->gameObject().SetActive(active);
    if (!active) {
        return;
    }
    // Over the flying bricks while they fly in (the top camera draws then), else over the field.
    const std::vector<TopCamera*> tops = FindLiveObjectsOfType<TopCamera>();
    const bool flyIn = std::any_of(tops.begin(), tops.end(), [](const TopCamera* top) { return top->isActiveAndEnabled(); });
    const int layer = flyIn ? m_layerUI : m_layerUIGamePerspective;
    // If the layer was not found, the overlay stays on the one it has.
    if (layer >= 0) {
        overlay->gameObject().SetLayer(layer);
    }
}

float UIController::GetMenuOverlayDefaultAlpha()
{
    // Lets other objects ask for the alpha before this controller has woken.
    PreAwake();
    return m_menuOverlayDefaultAlpha;
}

Sequence UIController::CaptureScreenshot_ReadPixels()
{
    // The pixels can be read only once this frame has been drawn.
    co_await EndOfFrame();
    Graphics& graphics = Graphics::Of(runtime());
    if (!graphics.available() || !graphics.ReadFrame(m_screenshot)) {
        // Drops the picture of an earlier capture, which would otherwise be handed out as the new
        // one.
        m_screenshot = Image();
        Log::Warning("[CaptureScreenshot] The frame could not be read; there is no screenshot to share");
    }
    co_await NextFrame();
}

Sequence UIController::CaptureScreenshot_RenderTexture(bool RENDER_ALL_CAMERAS)
{
    co_await EndOfFrame();
    Graphics& graphics = Graphics::Of(runtime());
    if (!graphics.available()) {
        m_screenshot = Image();
        Log::Warning("[CaptureScreenshot] Nothing is drawn in this run; there is no screenshot to share");
        co_return;
    }
    // The frame drawn again by the cameras the picture wants; the others sit out that one draw.
    const Camera* main = Camera::main();
    std::vector<Camera*> benched;
    for (Camera* camera : RenderRegistry::Of(runtime()).cameras()) {
        const bool wanted = RENDER_ALL_CAMERAS ? !camera->gameObject().CompareTag(TAG_MENU_CAMERA) : camera == main;
        // Only cameras that are enabled now are noted, so the restore below does not switch on one
        // that was already off.
        if (!wanted && camera->enabled()) {
            benched.push_back(camera);
        }
    }
    for (Camera* camera : benched) {
        camera->SetEnabled(false);
    }
    // The menus' dimming sits out that draw as well: the picture is the field as it is, not dimmed.
    SpriteRenderer* dimming = menuOverlay.get();
    // Remembered for the same reason: an overlay that was disabled before the draw must stay
    // disabled after it.
    const bool dimmed = dimming && dimming->enabled();
    if (dimmed) {
        dimming->SetEnabled(false);
    }
    // Nothing suspends between switching the cameras off and on again, so no regular frame is
    // drawn without them.
    graphics.DrawFrame();
    // The result is kept and checked later, so cameras and overlay are restored even when the read
    // fails.
    const bool read = graphics.ReadFrame(m_screenshot);
    if (dimmed) {
        dimming->SetEnabled(true);
    }
    for (Camera* camera : benched) {
        camera->SetEnabled(true);
    }
    if (!read) {
        m_screenshot = Image();
        Log::Warning("[CaptureScreenshot] The frame could not be read; there is no screenshot to share");
    }
    co_await NextFrame();
}

// Adds without looking for an earlier entry, and RemoveActiveMultilanguageText erases just the
// first match, so each add needs its own remove.
void UIController::AddActiveMultilanguageText(TextRenderer& text, const MultilanguageString& string)
{
    m_activeMultilanguageTextList.emplace_back(text.refAs<TextRenderer>(), string);
}

void UIController::RemoveActiveMultilanguageText(TextRenderer& text)
{
    // Compares by object, so the text must still be alive: the reference of a destroyed one no
    // longer matches.
    const auto found = std::find_if(m_activeMultilanguageTextList.begin(), m_activeMultilanguageTextList.end(),
                                    [&text](const auto& pair) { return pair.first.get() == &text; });
    if (found != m_activeMultilanguageTextList.end()) {
        m_activeMultilanguageTextList.erase(found);
    }
}

void UIController::OnLocalizationChange()
{
    // Until SetFinishedPreloading has been called this does nothing, and that includes the call
    // from OnEnable.
    if (!m_finishedPreloading) {
        return;
    }
    for (const auto& [text, string] : m_activeMultilanguageTextList) {
        // Entries whose text has been destroyed are skipped here, not erased.
        if (TextRenderer* t = text.get()) {
            t->SetText(string.GetString());
        }
    }
}

} // namespace kelvane
