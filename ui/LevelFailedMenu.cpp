/*
 * Offers retry or quit after a failed level: waking fills the caption and wires both buttons to
 * the game manager, while showing plays the ball-lost sound, activates the object and fades it in.
 */
#include "ui/LevelFailedMenu.h"

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/MultilanguageFieldFormat.h"
#include "platform/objects/GameObject.h"
#include "ui/ButtonHandler.h"
#include "ui/NumberStrings.h"

namespace kelvane {

void LevelFailedMenu::Awake()
{
    SetupFadeAnimations();
    m_navigationData = std::make_unique<NavigationData>();
    m_navigationData->Add(retryButton.get());
    m_navigationData->Add(menuButton.get());
    CheckNavigationDataIntegrity();
    // The ids are read once, on waking, so the caption names the level that is current at that
    // moment.
    if (MultilanguageFieldFormat* format = levelFailedFormat.get()) {
        format->SetArgument(0, NumberStrings::GetString(GameManager::CurrentWorldId()));
        format->SetArgument(1, NumberStrings::GetString(GameManager::CurrentLevelId()));
    }
    if (ButtonHandler* retry = retryButton.get()) {
        // Nothing is captured: the manager is looked up at click time, and a click without one
        // does nothing.
        retry->SetOnClickCallback([] {
            if (GameManager::IsInstanced()) {
                GameManager::instance()->RestartLevel();
            }
        });
    }
    if (ButtonHandler* menu = menuButton.get()) {
        menu->SetOnClickCallback([] {
            if (GameManager::IsInstanced()) {
                GameManager::instance()->QuitLevel();
            }
        });
    }
}

void LevelFailedMenu::Show()
{
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(GameSound::OnBallLost);
    }
    gameObject().SetActive(true);
    FadeIn();
}

} // namespace kelvane
