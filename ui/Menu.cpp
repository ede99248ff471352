/*
 * Gives a menu its opening and closing fades and reports its screen and buttons to the UI log. One
 * of the two setup functions builds a pair of faders, and until then both fade calls only warn and
 * return false. Opening and closing share one path that refuses to start while either fader runs,
 * so the two never overlap. An open flag pairs each opened report with one closed report, made
 * when the closing fade ends or, failing that, on destruction.
 */
#include "ui/Menu.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "foundation/GamepadController.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/TypeName.h"
#include "ui/ButtonHandler.h"
#include "ui/MenuAnimationPreset.h"
#include "ui/MultiFaderItems.h"
#include "ui/UiLog.h"

namespace kelvane {
namespace {

// Stream formatting keeps the message short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string FormatAlpha(float alpha)
{
    std::ostringstream out;
    out << alpha;
    return out.str();
}

} // namespace

// The name comes from the object's dynamic type, so a derived menu reports its own. "PauseMenu"
// becomes "Pause", while plain "Menu" stays whole because the suffix must be shorter than the
// name.
std::string Menu::screenName() const
{
    std::string name = TypeName(typeid(*this));
    constexpr std::string_view suffix = "Menu";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.erase(name.size() - suffix.size());
    }
    return name;
}

bool Menu::FadeIn(MultiFader::Callback callback)
{
    if (!m_fadeIn) {
        Log::Warning("[" + gameObject().name() + ".FadeIn()] m_fadeIn not setup");
        return false;
    }
    // Navigation moves to this menu only once the fade has really started; a refused call leaves
    // it as it was.
    if (!Run(*m_fadeIn, std::move(callback), true)) {
        return false;
    }
    SendNavigationData(true);
    return true;
}

bool Menu::FadeOut(MultiFader::Callback callback)
{
    if (!m_fadeOut) {
        Log::Warning("[" + gameObject().name() + ".FadeOut()] m_fadeOut not setup");
        return false;
    }
    return Run(*m_fadeOut, std::move(callback), false);
}

// When this returns false the callback is dropped and will not be called, so callers must check
// the result if they wait on it.
bool Menu::Run(MultiFader& fader, MultiFader::Callback callback, bool opening)
{
    if (IsAnimationRunning() || !isActiveAndEnabled()) {
        return false;
    }
    // The fade may finish after the menu is gone, so the lambda holds a Ref and tests it. The
    // caller's callback runs either way.
    Ref<Menu> self = refAs<Menu>();
    fader.SetOnFinishCallback([self, opening, callback = std::move(callback)] {
        if (Menu* menu = self.get()) {
            if (opening) {
                menu->LogButtons();
            } else if (menu->m_open) {
                menu->m_open = false;
                UiLog::Of(menu->runtime()).ScreenClosed(menu->screenName());
            }
        }
        if (callback) {
            callback();
        }
    });
    // Opening is reported at the start of the fade, closing at its end. Fading in a menu that is
    // already open replays the animation without a second report.
    if (opening && !m_open) {
        m_open = true;
        UiLog::Of(runtime()).ScreenOpened(screenName());
    }
    StartSequence(fader.Fade());
    return true;
}

bool Menu::IsAnimationRunning() const
{
    return (m_fadeIn && m_fadeIn->isRunning()) || (m_fadeOut && m_fadeOut->isRunning());
}

// Takes each sprite's current alpha as its fully shown value, so call it before anything has faded
// the sprites. Texts always fade to 1, whatever their alpha is now.
void Menu::SetupFadeAnimations()
{
    std::vector<SpriteRenderer*> opaque;
    std::vector<std::vector<SpriteRenderer*>> partial;
    for (SpriteRenderer* sprite : gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        const float alpha = sprite->color.a;
        if (alpha >= 1.0f) {
            opaque.push_back(sprite);
            continue;
        }
        bool placed = false;
        for (auto& list : partial) {
            // Exact comparison is enough to group equal alphas. Sprites at 1, 0.5, 0.5 and 0.8
            // give one opaque entry and two partial lists, 0.5 with two sprites and 0.8 with one.
            if (list.front()->color.a == alpha) {
                list.push_back(sprite);
                placed = true;
                break;
            }
        }
        if (placed) {
            continue;
        }
        if (static_cast<int>(partial.size()) < MAX_DIFFERENT_ALPHA_LIST_COUNT) {
            partial.push_back({sprite});
        } else {
            // A sprite over the limit joins neither fader, so it keeps its alpha while the rest of
            // the menu fades.
            Log::Error("[SetupFadeAnimations] Could not add sprite '" + sprite->gameObject().name() +
                       "' with alpha:" + FormatAlpha(alpha) + ". Increase MAX_DIFFERENT_ALPHA_LIST_COUNT!");
        }
    }
    const std::vector<TextRenderer*> texts = gameObject().GetComponentsInChildren<TextRenderer>(true);

    m_fadeIn = std::make_unique<MultiFader>(FADE_DURATION, std::vector<std::unique_ptr<MultiFaderItem>>{});
    m_fadeOut = std::make_unique<MultiFader>(FADE_DURATION, std::vector<std::unique_ptr<MultiFaderItem>>{});
    m_fadeIn->Add<MultiFaderItem_TMPArray>(0.0f, 1.0f, texts);
    m_fadeOut->Add<MultiFaderItem_TMPArray>(1.0f, 0.0f, texts);
    m_fadeIn->Add<MultiFaderItem_SpriteRendererArray>(0.0f, 1.0f, ActivationSetting::None, opaque);
    m_fadeOut->Add<MultiFaderItem_SpriteRendererArray>(1.0f, 0.0f, ActivationSetting::None, opaque);
    for (const auto& list : partial) {
        const float alpha = list.front()->color.a;
        m_fadeIn->Add<MultiFaderItem_SpriteRendererArray>(0.0f, alpha, ActivationSetting::None, list);
        m_fadeOut->Add<MultiFaderItem_SpriteRendererArray>(alpha, 0.0f, ActivationSetting::None, list);
    }
}

void Menu::SetupFadeAnimations(MenuAnimationPreset& preset)
{
    m_fadeIn = std::make_unique<MultiFader>(preset.duration, std::vector<std::unique_ptr<MultiFaderItem>>{});
    m_fadeOut = std::make_unique<MultiFader>(preset.duration, std::vector<std::unique_ptr<MultiFaderItem>>{});
    m_fadeIn->Add<MultiFaderItem_Menu>(transform(), preset, MenuAnimation::Open, ActivationSetting::None);
    m_fadeOut->Add<MultiFaderItem_Menu>(transform(), preset, MenuAnimation::Close, ActivationSetting::None);
}

void Menu::SendNavigationData(bool clearCurrentSelection)
{
    GamepadController::instance()->SetNavigationData(m_navigationData.get(), clearCurrentSelection);
}

void Menu::CheckNavigationDataIntegrity() const
{
    if (!m_navigationData) {
        return;
    }
    const auto& rows = m_navigationData->rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const std::string where =
                "Menu: '" + gameObject().name() + "' navigationData[" + std::to_string(r) + "][" + std::to_string(i) + "]";
            const ButtonHandler* handler = rows[r][i].handler.get();
            if (!handler) {
                Log::Error(where + ".handler is null!");
            } else if (!handler->gamepadHighlightSprite && !handler->gamepadHighlight) {
                Log::Warning(where + ".handler doesn't have a gamepadHighlightSprite");
            }
        }
    }
}

// Called when the opening fade finishes, so the rectangles are those of the menu at rest. Buttons
// that can't be clicked or yield no screen rectangle are skipped.
void Menu::LogButtons() const
{
    UiLog& log = UiLog::Of(runtime());
    if (!log.enabled()) {
        return;
    }
    for (const ButtonHandler* button : gameObject().GetComponentsInChildren<ButtonHandler>()) {
        glm::ivec4 rect;
        if (button->IsClickable() && button->ScreenRect(rect)) {
            log.Button(button->id.empty() ? button->gameObject().name() : button->id, rect.x, rect.y, rect.z, rect.w,
                       button->caption());
        }
    }
}

void Menu::OnDestroy()
{
    // The controller was given a raw pointer to this data, so it must let go of it here.
    // IsInstanced() is asked first so that teardown doesn't call on a controller that isn't there.
    if (m_navigationData && GamepadController::IsInstanced()) {
        GamepadController::instance()->DiscardNavigationData(m_navigationData.get());
    }
    if (m_open) {
        m_open = false;
        UiLog::Of(runtime()).ScreenClosed(screenName());
    }
}

} // namespace kelvane
