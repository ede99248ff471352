/*
 * Reacts to the player while the upgrades menu is on screen. A click on a tab assigns its kinds to
 * the slots and slides their window open. A click on a slot fills and opens the details window,
 * and the purchase button there buys one level and refreshes what depends on it. Both windows go
 * through Move, which keeps `movement` and `target` in step, and the click handlers read `target`
 * to refuse input in mid-slide. OnEnable puts everything back to closed with nothing selected, so
 * an opening does not depend on how the last one ended.
 */
#include "ui/UpgradesMenu.h"

#include <cmath>
#include <cstdio>

#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "foundation/GamepadController.h"
#include "foundation/MultilanguageField.h"
#include "foundation/ScreenController.h"
#include "foundation/TextSubstitution.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/UpgradeConfiguration.h"
#include "ui/ButtonBuilder.h"
#include "ui/ButtonHandler.h"
#include "ui/HUD.h"
#include "ui/MenuPalette.h"
#include "ui/MenuScreens.h"
#include "ui/MenuStarField.h"
#include "ui/MultiFaderItems.h"
#include "ui/UpgradeSlot.h"

namespace kelvane {
namespace {
using menu_palette::WHITE;
constexpr float PURCHASE_EFFECT_LIFETIME = 2.0f; // seconds of game time
// Added to each renderer's own order, not written over it, so the layers inside the effect keep
// their order among themselves.
constexpr int PURCHASE_EFFECT_ORDER = 40; // over the slots

// SetLayer is called object by object, so the walk goes down the transforms to reach the whole
// subtree of a purchase effect.
void SetLayerRecursively(GameObject& object, int layer)
{
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) {
        SetLayerRecursively(child->gameObject(), layer);
    }
}

// The Ref is taken by value, so the sequence holds its own copy after the caller has returned. It
// is read again after the wait because the object may be gone by then.
Sequence DestroyAfter(Ref<GameObject> object, float seconds)
{
    co_await Seconds(seconds);
    if (GameObject* o = object.get()) {
        Destroy(*o);
    }
}

// Works on a copy of the current language's text, since the arguments are filled in place. The
// format in the table stays as it is.
std::string Fill(const MultilanguageString& format, std::vector<std::string> arguments)
{
    std::string text = format.GetString();
    TextSubstitution::FillArguments(text, arguments);
    return text;
}

const MultilanguageString& Text(const char* id) { return TextTable::Text(std::string("UpgradesMenu.") + id); }

} // namespace

// ---- numbers and sizes ----

std::string UpgradesMenu::EffectNumber(float value)
{
    // Two decimals at most: a float product such as 15 x 2.8 reads 42.000004 in full.
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // snprintf writes at most the buffer's size. The test against zero also catches negative zero:
    // -0.001 rounds to -0.0, which would print as "-0.00" and end up as "-0".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded == 0.0 ? 0.0 : rounded);
    std::string text = buffer;
    // The two decimals are there even for whole numbers, so this loop stops at the point at the
    // latest: "7.50" becomes "7.5", and "160.00" becomes "160.", whose own zero is kept. The point
    // left behind goes next.
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// The higher threshold is tested first because a six-digit price passes both. 9999 keeps the
// default size, 10000 gets 5.5 and 100000 gets 5.0.
float UpgradesMenu::UpgradeDetails::PriceFontSize(int price, float defaultSize)
{
    if (price >= 100000) {
        return PRICE_FONT_SIZE_6_DIGITS;
    }
    if (price >= 10000) {
        return PRICE_FONT_SIZE_5_DIGITS;
    }
    return defaultSize;
}

// Gives one entry per category value, in enum order, even for a category without kinds, which then
// keeps the default white. It is static, so it reads Upgrades::Current() and not the menu's own
// `upgrades`.
std::vector<UpgradeTab::Configuration> UpgradesMenu::CategoryConfigurations()
{
    // The colours come with the configurations (data/upgrades.json "categories").
    std::vector<UpgradeTab::Configuration> out;
    for (int i = 0; i < UPGRADE_CATEGORIES_SIZE; ++i) {
        UpgradeTab::Configuration c;
        c.category = static_cast<UpgradeCategories>(i);
        for (const UpgradeConfiguration& configuration : Upgrades::Current().configurations()) {
            if (configuration.category == c.category) {
                c.color = configuration.categoryColor;
                // The first kind found in a category decides its colour.
                break;
            }
        }
        out.push_back(c);
    }
    return out;
}

// ---- every opening ----

void UpgradesMenu::OnEnable()
{
    // The windows are snapped shut here, not slid, whatever state the last closing left them in.
    ResetWindow(upgradesWindow);
    ResetWindow(upgradeDetailsWindow);
    ResetDetails();
    UnselectSlot();
    for (UpgradeTab* tab : m_tabs) {
        tab->Close();
        // The levels are read again at each opening, so the counters also show what changed while
        // the menu was disabled.
        tab->UpdateCounter();
    }
    // ResetWindow hides the windows without telling the pad's navigation, unlike PutAway, so their
    // buttons are reported here.
    NotifyVisibilityChange(SlotButtons());
    NotifyVisibilityChange({upgradeDetails.purchaseButton.get()});
    EventHandler::OnLocalizationChange.Subscribe(this, &UpgradesMenu::OnLocalizationChange);
}

// Pairs with the subscription in OnEnable, so a disabled menu gets no language changes.
void UpgradesMenu::OnDisable() { EventHandler::OnLocalizationChange.Unsubscribe(this, &UpgradesMenu::OnLocalizationChange); }

void UpgradesMenu::Update()
{
    // While the panel slides with the menu's own animation, the windows' clipping edge slides with it.
    if (IsAnimationRunning()) {
        for (Window* window : {&upgradesWindow, &upgradeDetailsWindow}) {
            // A hidden window is skipped. It gets its clipping edge from OnClickTab or OnClickSlot
            // when it is shown.
            if (window->window && window->window->activeSelf()) {
                ApplyClipping(*window);
            }
        }
    }
}

// Closes a window at once, with no slide and no sound.
void UpgradesMenu::ResetWindow(Window& window)
{
    // Stopping the sequence means the end of MoveWindow does not run, so its cleanup is done here.
    // A `target` left behind would make isMoving() stay true, and clicks would go on being
    // ignored.
    StopSequence(window.movement);
    window.movement = {};
    window.target.reset();
    if (GameObject* object = window.window.get()) {
        glm::vec3 position = object->transform().localPosition();
        position.y = window.closedPosY;
        object->transform().SetLocalPosition(position);
        object->SetActive(false);
    }
}

// The animation may stop anywhere in its blend, so the remembered colours are put back after it
// has stopped. The empty handle lets FillData start it again.
void UpgradesMenu::ResetDetails()
{
    StopSequence(upgradeDetails.buttonAnimation);
    upgradeDetails.buttonAnimation = {};
    if (TextRenderer* increment = upgradeDetails.nextLevelIncrement.get()) {
        increment->colorGradient = upgradeDetails.defaultIncrementGradient;
    }
    if (ButtonHandler* purchase = upgradeDetails.purchaseButton.get()) {
        purchase->SetRendererColor(upgradeDetails.defaultButtonColor);
    }
}

// The counters hold digits alone and need no update. The details are written again for the
// selected slot, as their texts are plain strings already resolved to one language.
void UpgradesMenu::OnLocalizationChange()
{
    for (UpgradeTab* tab : m_tabs) {
        tab->UpdateTitle();
    }
    if (m_selectedSlot) {
        FillData(m_selectedSlot->type());
    }
}

// The back button's handler looks the callback up at each click, so it can be set before or after
// Awake, and an empty one makes the button do nothing.
void UpgradesMenu::SetBackButtonCallback(std::function<void()> callback) { m_backCallback = std::move(callback); }

// Ends the endless colour animation so that it stops writing to the button while the menu closes.
// The colours stay as they are until ResetDetails at the next opening.
void UpgradesMenu::OnBeginClosingMenu()
{
    StopSequence(upgradeDetails.buttonAnimation);
    upgradeDetails.buttonAnimation = {};
}

// ---- clicks ----

void UpgradesMenu::UnselectSlot()
{
    if (m_selectedSlot) {
        m_selectedSlot->SetSelected(false);
        m_selectedSlot = nullptr;
    }
}

void UpgradesMenu::OnClickTab(UpgradeTab& tab)
{
    // The whole panel is still sliding in or out.
    if (IsAnimationRunning()) {
        return;
    }
    tab.Open();
    UnselectSlot();
    // With the details already closed this has no travel and just puts the window away again.
    Move(upgradeDetailsWindow, upgradeDetailsWindow.closedPosY, upgradeDetailsWindow.soundClose);
    if (GameObject* window = upgradesWindow.window.get()) {
        // The window is activated before Move, which makes an inactive one jump to its place
        // instead of sliding.
        window->SetActive(true);
        ApplyClipping(upgradesWindow);
    }
    // Changing tabs with the window already open finds it in place: no slide and no sound, just
    // new slots.
    Move(upgradesWindow, upgradesWindow.openPosY, upgradesWindow.soundOpen);
    for (UpgradeTab* other : m_tabs) {
        if (other != &tab) {
            other->Close();
        }
    }
    const std::vector<UpgradeTypes>& kinds = tab.upgrades();
    // A tab with five kinds fills slots 0 to 4 and hides 5 to 7. Kinds beyond the number of slots
    // are not shown.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (i < kinds.size()) {
            m_slots[i]->SetUpgrade(kinds[i]);
        } else {
            m_slots[i]->gameObject().SetActive(false);
        }
    }
    // Sent after the loop, when the slots have their final visibility for this tab.
    NotifyVisibilityChange(SlotButtons());
}

bool UpgradesMenu::OnClickSlot(UpgradeSlot& slot)
{
    if (upgradesWindow.isMoving()) {
        return false;
    }
    // The slot selected before loses its mark. A click on the same slot again keeps the selection
    // and refills the details.
    if (m_selectedSlot && m_selectedSlot != &slot) {
        m_selectedSlot->SetSelected(false);
    }
    m_selectedSlot = &slot;
    slot.SetSelected(true);
    FillData(slot.type());
    if (GameObject* window = upgradeDetailsWindow.window.get()) {
        // The texts are already filled at this point, so the window does not slide in with the
        // previous kind's data.
        window->SetActive(true);
        ApplyClipping(upgradeDetailsWindow);
    }
    Move(upgradeDetailsWindow, upgradeDetailsWindow.openPosY, upgradeDetailsWindow.soundOpen);
    NotifyVisibilityChange({upgradeDetails.purchaseButton.get()});
    return true;
}

bool UpgradesMenu::OnClickPurchaseButton()
{
    if (upgradeDetailsWindow.isMoving()) {
        return false;
    }
    if (!m_selectedSlot) {
        Log::Error("[OnClickPurchaseButton] m_selectedSlot=null");
        return false;
    }
    const UpgradeTypes type = m_selectedSlot->type();
    // With any other result nothing has been touched yet: no sound, no refresh and no effect.
    if (upgradesSource().Purchase(type) != Upgrades::PurchaseResult::Purchased) {
        return false;
    }
    AudioController::instance()->Play(onPurchaseUpgradeSound);
    m_selectedSlot->Reconfigure(true);
    FillData(type);
    // The counters of the other tabs are refreshed along with that of the open one.
    for (UpgradeTab* tab : m_tabs) {
        tab->UpdateCounter();
    }
    if (HUD* hud = HUD::instance()) {
        hud->AnimatedRefresh();
    }
    if (GameObject* effect = purchaseEffectTemplate.get()) {
        // The template's local position serves as an offset from the slot's world position.
        const glm::vec3 at = m_selectedSlot->transform().position() + effect->transform().localPosition();
        GameObject& copy = Instantiate(*effect, at, effect->transform().localRotation());
        SetLayerRecursively(copy, gameObject().layer());
        // The copy is prepared while inactive parts are still included in the search, and
        // activated after that, so it does not show on a wrong layer.
        for (Renderer* renderer : copy.GetComponentsInChildren<Renderer>(true)) {
            renderer->SetSortingLayerName(sortingLayer);
            renderer->sortingOrder += PURCHASE_EFFECT_ORDER;
        }
        copy.SetActive(true);
        for (ParticleSystem* particles : copy.GetComponentsInChildren<ParticleSystem>()) {
            particles->Play(false);
        }
        StartSequence(DestroyAfter(copy.ref(), PURCHASE_EFFECT_LIFETIME));
    }
    // Buying the last level makes FillData hide the purchase container and its button, which the
    // pad's navigation has to learn.
    NotifyVisibilityChange({upgradeDetails.purchaseButton.get()});
    return true;
}

// ---- the details ----

void UpgradesMenu::FillData(UpgradeTypes type)
{
    const UpgradeConfiguration* config = GetConfiguration(type);
    if (!config) {
        Log::Error(std::string("[FillData] No configuration for ") + UpgradeTypeName(type));
        return;
    }
    UpgradeDetails& info = upgradeDetails;
    // The level bought so far. It also selects the price below, since GetPrice(level) is the cost
    // of going one level further.
    const int level = upgradesSource().GetCurrentUpgradeLevel(type);
    const std::string name = config->GetName().GetString();
    if (TextRenderer* text = info.name.get()) {
        // The level is left out for a kind that cannot be upgraded and for one not bought yet.
        text->SetText(!config->IsUpgradeable() || level == 0 ? name : Fill(Text("nameAndLevel"), {name, std::to_string(level)}));
    }
    if (TextRenderer* text = info.description.get()) {
        text->SetText(config->GetDescription().GetString());
    }
    // One of the two containers is shown at a time: the price and button below the maximum, the
    // purchased text at it.
    const bool maxed = level >= config->GetMaximumUpgradeLevel();
    if (GameObject* purchase = info.purchaseContainer.get()) {
        purchase->SetActive(!maxed);
    }
    if (GameObject* purchased = info.purchasedContainer.get()) {
        purchased->SetActive(maxed);
    }
    if (TextRenderer* text = info.purchasedText.get()) {
        text->SetText(Text(config->IsUpgradeable() ? "purchasedText" : "purchasedOnceText").GetString());
    }
    if (!maxed) {
        // Price and gain are asked for below the maximum alone, where there is a next level to
        // buy.
        const int price = config->GetPrice(level);
        if (TextRenderer* text = info.price.get()) {
            text->SetText(std::to_string(price));
            // Set on each fill, so a short price after a long one gets its default size back.
            text->fontSize = UpgradeDetails::PriceFontSize(price, info.defaultPriceFontSize);
        }
        if (TextRenderer* text = info.nextLevelIncrement.get()) {
            const std::string gain = EffectNumber(config->GetIncrementPerUpgradeValue());
            if (config->unit == UpgradeUnits::Percent) {
                text->SetText(Fill(Text("nextLevelIncrementPercent"), {gain}));
            } else if (config->HasCustomUnit()) {
                text->SetText(Fill(Text("nextLevelIncrementCustomUnit"), {gain, config->GetCustomUnit()}));
            } else {
                text->SetText(Text("nextLevelIncrementNone").GetString());
            }
        }
    }
    if (TextRenderer* text = info.currentEffect.get()) {
        const std::string value = EffectNumber(config->GetCurrentEffectValue(level));
        // A kind with neither a percentage nor a custom unit has no number to show, so its line is
        // hidden.
        text->gameObject().SetActive(config->unit == UpgradeUnits::Percent || config->HasCustomUnit());
        if (config->unit == UpgradeUnits::Percent) {
            text->SetText(Fill(Text("currentEffectPercent"), {value}));
        } else if (config->HasCustomUnit()) {
            text->SetText(Fill(Text("currentEffectCustomUnit"), {value, config->GetCustomUnit()}));
        }
    }
    // A running animation is kept, so going from slot to slot does not restart the swing.
    if (!runtime().sequences().IsRunning(info.buttonAnimation)) {
        info.buttonAnimation = StartSequence(PurchaseButtonAnimation());
    }
}

void UpgradesMenu::SetPurchaseButtonColor(const glm::vec4& color)
{
    if (ButtonHandler* purchase = upgradeDetails.purchaseButton.get()) {
        purchase->SetRendererColor(color);
    }
    if (TextRenderer* increment = upgradeDetails.nextLevelIncrement.get()) {
        increment->colorGradient = VertexGradient::Vertical(WHITE, color);
    }
}

// Has no end of its own: ResetDetails and OnBeginClosingMenu stop it through `buttonAnimation`.
// The two colours are read once at the start.
Sequence UpgradesMenu::PurchaseButtonAnimation()
{
    float elapsed = 0.0f; // seconds of game time
    const glm::vec4 from = upgradeDetails.defaultButtonColor;
    const glm::vec4 to = upgradeDetails.purchaseButtonColorMorph;
    while (true) {
        // Ping-pong of 3t over a length of 2, less 1: a blend in the upper half of each swing.
        const float swing = std::fmod(3.0f * elapsed, 4.0f);
        // At 0 s p is -1 and nothing is written. It reaches 0 at 1/3 s, 1 at 2/3 s (full morph
        // colour) and 0 again at 1 s, then rests below zero until the cycle repeats at 4/3 s.
        const float p = (swing <= 2.0f ? swing : 4.0f - swing) - 1.0f;
        if (p >= 0.0f) {
            SetPurchaseButtonColor(from + (to - from) * p);
        }
        co_await NextFrame();
        elapsed += time().deltaTime();
    }
}

// ---- the windows ----

void UpgradesMenu::Move(Window& window, float toPosY, GameSound sound)
{
    GameObject* object = window.window.get();
    // Already on its way there: a repeated request neither restarts the slide nor plays the sound
    // again.
    if (!object || (window.target && *window.target == toPosY)) {
        return;
    }
    // A request for the other end stops the running slide, and the new one starts from wherever
    // the window is now.
    StopSequence(window.movement);
    window.movement = {};
    window.target.reset();
    const float from = object->transform().localPosition().y;
    const bool closing = toPosY == window.closedPosY;
    if (from == toPosY) {
        // Already there; a closed window is put away.
        if (closing) {
            PutAway(*object);
        }
        return;
    }
    // The time is in proportion to the distance left, so the speed stays the same. With a span of
    // 8 and 4 units to go, 0.35 s becomes 0.175 s.
    const float span = std::abs(window.openPosY - window.closedPosY);
    // A window whose two positions are one (scene data) has no travel to time: it is there at once.
    const float duration = span > 0.0f ? std::abs(from - toPosY) / span * window.animationDuration : 0.0f;
    if (duration <= 0.0f || !object->activeInHierarchy()) {
        if (sound != GameSound::None) {
            AudioController::instance()->Play(sound);
        }
        glm::vec3 position = object->transform().localPosition();
        position.y = toPosY;
        object->transform().SetLocalPosition(position);
        if (closing) {
            PutAway(*object);
        }
        return;
    }
    // Set before the sequence starts, so isMoving() is true from its first step. The sequence gets
    // a pointer to the window, which is a member of this menu.
    window.target = toPosY;
    window.movement = StartSequence(MoveWindow(&window, from, toPosY, duration, sound));
}

Sequence UpgradesMenu::MoveWindow(Window* window, float from, float to, float duration, GameSound sound)
{
    if (sound != GameSound::None) {
        AudioController::instance()->Play(sound);
    }
    // The lambda holds a Ref and checks it at each step, so a window destroyed in mid-slide is
    // skipped.
    const Ref<GameObject> target = window->window;
    const auto place = [target](float y) {
        if (GameObject* object = target.get()) {
            glm::vec3 position = object->transform().localPosition();
            position.y = y;
            object->transform().SetLocalPosition(position);
        }
    };
    Sequence step = Tween(duration, [place, from, to](float t) { place(from + (to - from) * t); });
    co_await std::move(step);
    // Lands on the exact value. The interpolation may be off by a rounding error, and Move
    // compares positions with ==.
    place(to);
    // The movement counts as finished before the window is put away, so clicks are accepted again.
    window->target.reset();
    window->movement = {};
    if (to == window->closedPosY) {
        if (GameObject* object = target.get()) {
            PutAway(*object);
        }
    }
}

// Points a clone's references at the clone's own parts. A Ref added to the menu, Window or
// UpgradeDetails needs its line here. The slots and tabs are not listed because Awake creates
// them.
void UpgradesMenu::RemapReferences(const CloneMap& map)
{
    slotTemplate = map.Map(slotTemplate);
    tabTemplate = map.Map(tabTemplate);
    purchaseEffectTemplate = map.Map(purchaseEffectTemplate);
    tabsWindow = map.Map(tabsWindow);
    for (Window* window : {&upgradesWindow, &upgradeDetailsWindow}) {
        window->window = map.Map(window->window);
        window->spriteAboveWindowLimit = map.Map(window->spriteAboveWindowLimit);
    }
    UpgradeDetails& info = upgradeDetails;
    info.purchaseButton = map.Map(info.purchaseButton);
    info.name = map.Map(info.name);
    info.description = map.Map(info.description);
    info.price = map.Map(info.price);
    info.currentEffect = map.Map(info.currentEffect);
    info.nextLevelIncrement = map.Map(info.nextLevelIncrement);
    info.purchaseContainer = map.Map(info.purchaseContainer);
    info.purchasedContainer = map.Map(info.purchasedContainer);
    info.purchasedText = map.Map(info.purchasedText);
    backButton = map.Map(backButton);
    backgroundContainer = map.Map(backgroundContainer);
    rowsContainer = map.Map(rowsContainer);
    mainMenuBackground = map.Map(mainMenuBackground);
}

} // namespace kelvane
