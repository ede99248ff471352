#pragma once
#include "platform/objects/Ref.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;

// The pause menu's own buttons: resume, settings, restart, quit, and share (the play field captured when
// the player asks, and handed to the share sheet with a line of text). Opened and closed by the
// UIPauseMenuController, on real time: the game's time stands still while it shows.
class PauseMenu : public Cloneable<PauseMenu, Menu> {
public:
    static constexpr const char* SHARE_SCREENSHOT_FILENAME = "Kelvane.png";

    // Scene data.
    Ref<ButtonHandler> resumeButton;
    Ref<ButtonHandler> settingsButton;
    Ref<ButtonHandler> restartButton;
    Ref<ButtonHandler> quitButton;
    Ref<ButtonHandler> shareButton;

    void Awake() override;

private:
    void Share();
};

} // namespace kelvane
