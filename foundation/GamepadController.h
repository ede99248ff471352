#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "foundation/GamepadProfile.h"
#include "foundation/NavigationGrid.h"
#include "foundation/PersistentSingleton.h"
#include "platform/objects/SequenceScheduler.h"

namespace kelvane {

class Input;

// The gamepad for the whole run: every 2 s of real time it reads the platform's list of connected
// joysticks, decides whether a real gamepad is there (a camera or a keyboard that calls itself a joystick
// is not) and which profile (button glyphs) it has, and raises GamepadConnectionChange and
// GamepadProfileChange when they change.
//
// It also drives menu navigation: the current menu hands it its grid of buttons (NavigationGrid), and
// while a pad is connected the d-pad or the stick moves a highlight over that grid, a held direction
// repeating every 0.2 s of real time, and the confirm button (A, cross) clicks the highlighted button.
// Open system messages put their own grids over the menus' (the last opened on top), so the confirm
// button acts on the message and never on the menu under it. All timing is real time: it works while
// the game time stands still.
class GamepadController : public PersistentSingleton<GamepadController> {
public:
    static constexpr std::array<std::string_view, 6> GAMEPAD_SIGNATURE_INVALID_WORDS{
        "keyboard", "mouse", "selfie", "camera", "fingerprint", "fpc"};
    static constexpr std::array<std::string_view, 8> GAMEPAD_SIGNATURE_VALID_WORDS{
        "controller", "conteroller", "pad", "joystick", "x-box", "xbox", "playstation", "8bitdo"};
    static constexpr float GAMEPAD_CHECK_INTERVAL = 2.0f; // seconds of real time between two checks
    static constexpr float NAVIGATION_THRESHOLD = 0.2f;   // seconds of real time between two highlight moves

    GamepadController() = default;
    GamepadController(const GamepadController&) = delete;

    // Xbox 360 (the default), PS3, PS4, in the order names are matched.
    static const std::array<const GamepadProfile*, 3>& GamepadProfiles();
    // Not empty, and lower-cased containing none of the invalid words and one of the valid ones.
    static bool IsValidGamepadSignature(std::string_view joystickName);
    // The first profile with an id equal to the name, else the default one.
    static const GamepadProfile& ProfileFor(std::string_view joystickName);

    bool isGamepadConnected() const { return m_isGamepadConnected; }
    bool isGamepadActive() const { return m_isGamepadConnected && !m_pauseInput; }
    bool isPlaystationProfileActive() const { return m_gamepadProfile->isPlaystation(); }
    const GamepadProfile& gamepadProfile() const { return *m_gamepadProfile; }
    // The profile's button went down this frame on a connected pad.
    bool GetButtonDown(GamepadProfile::Button button) const;
    // The same, through the run's gamepad controller when one exists (false otherwise).
    static bool ButtonDown(GamepadProfile::Button button);
    static bool GamepadActive();
    static bool GamepadConnected();

    // Who: a menu when its fade-in starts (clear: the grid it leaves starts again at its first button) or
    // when it takes the pad back; null leaves no grid.
    void SetNavigationData(NavigationGrid* navData, bool clearCurrentSelection);
    // Who: a menu or message being destroyed: forgets the grid wherever it is held, highlights untouched.
    void DiscardNavigationData(NavigationGrid* navData);
    // Who: a system message when it opens and when it closes. Its grid goes over the menus' while open.
    void PushMessageNavigationData(NavigationGrid* navData);
    void PopMessageNavigationData(NavigationGrid* navData);
    // The grid the pad acts on: the top message's, else the menu's (or none).
    NavigationGrid* currentNavigationData() const;
    // Suspends (true) or resumes gamepad navigation.
    void PauseInput(bool pause) { m_pauseInput = pause; }
    bool isInputPaused() const { return m_pauseInput; }
    // Who: a menu that showed or hid some of its buttons (ButtonHandlers): a hidden selection hands the
    // highlight to the grid's first visible button, a selected button that came into view lights up.
    void OnNavigationItemVisibilityChange(const std::vector<const Component*>& buttons);
    // Starts or stops the navigation: it runs while a grid is set and a pad is connected.
    void OnGamepadNavigateConditionsChange();
    bool isNavigationRunning() const { return m_navigationRunning; }

    // One connection check now (the check also runs by itself every GAMEPAD_CHECK_INTERVAL).
    void CheckConnection();

    void Update() override;

protected:
    void AwakeInstance() override;

private:
    Sequence ConnectionCheck();
    void SetProfile(const GamepadProfile& profile);
    void OnConnectionChange();
    void Navigate(const Input& input);
    // Makes `grid` the one the pad acts on: the old one loses its highlight, the new one's selection is
    // made visible and highlighted while a pad is connected.
    void SwitchShownGrid(NavigationGrid* from, NavigationGrid* to);
    void ShowSelection(NavigationGrid* grid);

    bool m_isGamepadConnected = false;
    const GamepadProfile* m_gamepadProfile = GamepadProfiles()[0];
    // Seconds of real time since the last highlight move, counting up to the threshold.
    float m_lastNavigationInputTime = NAVIGATION_THRESHOLD;
    float m_input = 0.0f; // the last axis value read
    bool m_navigationRunning = false;
    NavigationGrid* m_navigationData = nullptr;        // the current menu's
    std::vector<NavigationGrid*> m_messageNavigation;  // open messages', in opening order
    bool m_pauseInput = false;
    SequenceHandle m_connectionCheck;
};

} // namespace kelvane
