#pragma once
#include "platform/objects/Ref.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
struct Image;
class SpriteRenderer;
class TextRenderer;

// The pause menu's own buttons: resume, settings, restart, quit, and capture: the play field drawn
// without the menu and its dimming, shown as a preview with a share button beside it that hands the
// picture to the share sheet with a line of text. Opened and closed by the UIPauseMenuController, on
// real time: the game's time stands still while it shows.
class PauseMenu : public Cloneable<PauseMenu, Menu> {
public:
    static constexpr const char* SHARE_SCREENSHOT_FILENAME = "Kelvane.png";
    // The title sways about the vertical axis while the menu shows, on real time.
    static constexpr float TITLE_ANIMATION_SPEED = 0.75f;         // radians of the sine per second
    static constexpr float TITLE_ANIMATION_MAX_ROTATION_Y = 20.0f; // degrees
    static constexpr float TITLE_ANIMATION_DELAY = 0.25f;         // seconds before the sway starts

    // Scene data.
    Ref<ButtonHandler> resumeButton;
    Ref<ButtonHandler> settingsButton;
    Ref<ButtonHandler> restartButton;
    Ref<ButtonHandler> quitButton;
    Ref<ButtonHandler> shareButton;
    Ref<ButtonHandler> captureScreenshotButton;
    Ref<GameObject> screenshotContainer;        // shown while a picture is held: the preview and share
    Ref<GameObject> captureScreenshotContainer; // shown while none is: the capture button
    Ref<SpriteRenderer> screenshotRenderer;     // the preview quad
    Ref<TextRenderer> title;

    // Whether the menu, when enabled, shows the held picture; the controller clears it before each
    // opening, so a reopened menu offers the capture button again.
    bool CaptureScreenshot = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Capture();
    void Share();
    // The preview group exactly when a picture is given, the capture group exactly when none is.
    void ShowScreenshot(const Image* picture);

    float m_swayTime = 0.0f; // real seconds since the sway started (negative: still waiting)
};

} // namespace kelvane
