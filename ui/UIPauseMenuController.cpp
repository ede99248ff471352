/*
 * Runs the pause menu of a level and keeps the game's paused state in step with it. The back key
 * closes the settings first, then opens or closes the pause menu, and is ignored while the menu
 * fades. Opening pauses as soon as the fade-in has started; closing only starts the fade-out,
 * whose end callback hides the menu and resumes the game. Restart and quit skip that fade and
 * clear the state directly.
 */
#include "ui/UIPauseMenuController.h"

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/GamepadController.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/AnimationTools.h"
#include "ui/PauseMenu.h"
#include "ui/UIController.h"

namespace kelvane {
namespace {
UIController* Ui() { return UIController::IsInstanced() ? UIController::instance() : nullptr; }
GameManager* Game() { return GameManager::IsInstanced() ? GameManager::instance() : nullptr; }
} // namespace

UIPauseMenuController::Settings& UIPauseMenuController::settings() { return ServiceSlot<Settings>::Get(); }

bool UIPauseMenuController::isAnimationPlaying() const
{
    const PauseMenu* menu = pauseMenu.get();
    return menu && menu->IsAnimationRunning();
}

void UIPauseMenuController::OnPressBackKey(bool gamepadMenuBackButton, bool /*autoCaptureScreenshot*/)
{
    // Settings lie on top of the pause menu, so one press closes just them and leaves the game
    // paused.
    if (settings().IsOpen()) {
        settings().Close(true);
        return;
    }
    GameManager* game = Game();
    // A press during a fade is dropped, so a running opening or closing cannot be reversed
    // halfway.
    if (!game || isAnimationPlaying()) {
        return;
    }
    if (!game->isGamePaused()) {
        if (!gamepadMenuBackButton) { // the pad's B never opens the pause
            Open();
        }
        return;
    }
    // The game can be paused while this menu is not open; the key then does nothing here.
    if (m_open) {
        Close();
    }
}

void UIPauseMenuController::Open()
{
    PauseMenu* menu = pauseMenu.get();
    UIController* ui = Ui();
    if (!menu || !ui) {
        return;
    }
    menu->CaptureScreenshot = false; // a fresh opening offers the capture, not an old preview
    ui->OnOpenGameOverMenu(); // the menus' camera
    ui->SetMenuOverlayActive(true);
    if (SpriteRenderer* overlay = ui->menuOverlay.get()) {
        overlay->color.a = ui->GetMenuOverlayDefaultAlpha();
    }
    menu->gameObject().SetActive(true);
    // Both fades run on real time, so they do not depend on the game's clock while the game is
    // paused.
    if (MultiFader* fade = menu->fadeIn()) {
        fade->SetClock(TweenClock::Real);
    }
    if (MultiFader* fade = menu->fadeOut()) {
        fade->SetClock(TweenClock::Real);
    }
    // A fade-in that does not start leaves m_open false and the game unpaused.
    if (!menu->FadeIn()) {
        return;
    }
    m_open = true;
    Game()->OnPressPauseButton(); // paused at once
}

void UIPauseMenuController::Close()
{
    PauseMenu* menu = pauseMenu.get();
    if (!menu) {
        return;
    }
    // The callback runs when the fade ends, by which time this controller may be gone; the
    // reference is checked then instead of capturing this.
    const Ref<UIPauseMenuController> self = refAs<UIPauseMenuController>();
    if (!menu->FadeOut([self] {
            if (UIPauseMenuController* controller = self.get()) {
                controller->OnClosed();
            }
        })) {
        return;
    }
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(GameSound::OnClickButton);
    }
}

void UIPauseMenuController::OnClosed()
{
    // Still true throughout the fade-out, so isOpen() reports the menu as open until this point.
    m_open = false;
    if (GamepadController::IsInstanced()) {
        GamepadController::instance()->SetNavigationData(nullptr, false); // back to play: no menu has the pad
    }
    if (PauseMenu* menu = pauseMenu.get()) {
        menu->gameObject().SetActive(false);
    }
    if (UIController* ui = Ui()) {
        ui->SetMenuOverlayActive(false);
        ui->OnCloseGameOverMenu();
    }
    // The same call both pauses and resumes, so it is made only while the game is paused;
    // otherwise it would pause a running game.
    if (GameManager* game = Game(); game && game->isGamePaused()) {
        game->OnPressPauseButton(); // the game manager restores time gently
    }
}

void UIPauseMenuController::ShowSettingsMenu()
{
    if (m_open && settings().IsAvailable()) {
        settings().Open();
    }
}

void UIPauseMenuController::LeaveLevel()
{
    // What the pause paused must not stay paused into the next scene.
    if (AudioController* audio = AudioController::instance()) {
        audio->StopPausedEffects();
    }
    // Cleared by hand, since no fade-out runs on this way out and OnClosed is not called.
    m_open = false;
}

void UIPauseMenuController::Restart()
{
    LeaveLevel();
    if (GameManager* game = Game()) {
        game->RestartLevel();
    }
}

void UIPauseMenuController::Quit()
{
    LeaveLevel();
    if (GameManager* game = Game()) {
        game->QuitLevel();
    }
}

} // namespace kelvane
