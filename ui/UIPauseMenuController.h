#pragma once
#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class PauseMenu;

// The pause of a level: the back key, the pause button and the application pause reach it through the UI
// controller. Opening pauses the game at once; closing resumes it only when the close fade has ended (the
// game manager then restores time gently). Leaving the level from the menu (restart, quit) stops what the
// pause had paused, so nothing stays busy in the sound pool or plays again in the next level.
class UIPauseMenuController : public Singleton<UIPauseMenuController> {
public:
    // The settings menu that the pause menu opens; without one the pause menu offers no settings.
    class Settings {
    public:
        virtual ~Settings() = default;
        virtual bool IsAvailable() const { return false; }
        virtual void Open() {}
        virtual bool IsOpen() const { return false; }
        virtual void Close(bool /*playSound*/) {}
    };

    // Scene data.
    Ref<PauseMenu> pauseMenu;

    // From the UI controller.
    void OnPressBackKey(bool gamepadMenuBackButton, bool autoCaptureScreenshot);
    void ShowSettingsMenu();
    void Restart();
    void Quit();
    bool isOpen() const { return m_open; }
    bool isAnimationPlaying() const;

    static Settings& settings();

private:
    void Open();
    void Close();
    void OnClosed();
    void LeaveLevel();

    bool m_open = false;
};

} // namespace kelvane
