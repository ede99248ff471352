#pragma once
#include "platform/objects/Ref.h"
#include "ui/UIPauseMenuController.h"

namespace kelvane {

class Scene;
class SettingsMenu;

// The settings menu of a level's pause, in its compact layout: opening it fades the pause menu out and the
// settings in; back (or the back key) fades them the other way. Both run on real time, as the game is paused.
class PauseSettings final : public UIPauseMenuController::Settings {
public:
    // Builds the level's settings menu (inactive) and binds its back button.
    static SettingsMenu& Build(Scene& scene);
    static void Plug();

    bool IsAvailable() const override { return true; }
    void Open() override;
    bool IsOpen() const override;
    void Close(bool playSound) override;

private:
    Ref<SettingsMenu> m_menu; // the current level's
};

} // namespace kelvane
