/*
 * Swaps the pause menu and the level's settings menu: one fades out, and the callback of that fade
 * switches its object off and fades the other in. Build links the menu it makes to the plugged-in
 * PauseSettings, so Plug has to run before Build; otherwise Open finds no menu and returns.
 */
#include "ui/PauseSettings.h"

#include <memory>

#include "foundation/AudioController.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "ui/InLevelInterface.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsMenu.h"

namespace kelvane {
namespace {
PauseMenu* Pause()
{
    UIPauseMenuController* controller = UIPauseMenuController::instance();
    return controller ? controller->pauseMenu.get() : nullptr;
}

// A fade on the game's clock would not advance while the game is paused.
void RealTime(Menu& menu)
{
    if (MultiFader* fade = menu.fadeIn()) {
        fade->SetClock(TweenClock::Real);
    }
    if (MultiFader* fade = menu.fadeOut()) {
        fade->SetClock(TweenClock::Real);
    }
}
} // namespace

SettingsMenu& PauseSettings::Build(Scene& scene)
{
    SettingsMenu& menu = SettingsMenu::Build(scene, true);
    menu.topClearance = InLevelInterface::STRIP_HEIGHT; // the level's strip of lives, score and coins stays in sight
    menu.SetBackButtonCallback([] { UIPauseMenuController::settings().Close(false); });
    // The slot hands out the base interface; if it holds some other implementation, no link is
    // made.
    if (auto* link = dynamic_cast<PauseSettings*>(&UIPauseMenuController::settings())) {
        link->m_menu = menu.refAs<SettingsMenu>();
    }
    return menu;
}

void PauseSettings::Plug() { ServiceSlot<UIPauseMenuController::Settings>::Set(std::make_shared<PauseSettings>()); }

void PauseSettings::Open()
{
    SettingsMenu* settings = m_menu.get();
    PauseMenu* pause = Pause();
    // Refused while the settings already show or the pause menu is still fading, so a second press
    // cannot start a second swap.
    if (!settings || !pause || settings->gameObject().activeSelf() || pause->IsAnimationRunning()) {
        return;
    }
    RealTime(*pause);
    const Ref<SettingsMenu> target = settings->refAs<SettingsMenu>();
    const Ref<PauseMenu> from = pause->refAs<PauseMenu>();
    pause->FadeOut([target, from] {
        if (PauseMenu* p = from.get()) {
            p->gameObject().SetActive(false);
        }
        if (SettingsMenu* s = target.get()) {
            // Switched on before its fades are touched: the menu is built inactive, and fades set
            // up in Awake, as PauseMenu's are, would not exist yet on the first opening.
            s->gameObject().SetActive(true);
            RealTime(*s);
            s->FadeIn();
        }
    });
}

bool PauseSettings::IsOpen() const
{
    const SettingsMenu* settings = m_menu.get();
    return settings && settings->gameObject().activeSelf();
}

void PauseSettings::Close(bool playSound)
{
    SettingsMenu* settings = m_menu.get();
    // A close during the settings' own fade is ignored, and makes no sound.
    if (!settings || !settings->gameObject().activeSelf() || settings->IsAnimationRunning()) {
        return;
    }
    if (AudioController* audio = AudioController::instance(); playSound && audio) {
        audio->Play(GameSound::OnClickButton);
    }
    const Ref<SettingsMenu> from = settings->refAs<SettingsMenu>();
    settings->FadeOut([from] {
        if (SettingsMenu* s = from.get()) {
            s->gameObject().SetActive(false);
        }
        // The pause menu's fades were already put on real time by Open.
        if (PauseMenu* p = Pause()) {
            p->gameObject().SetActive(true);
            p->FadeIn();
        }
    });
}

} // namespace kelvane
