#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "ui/Menu.h"

namespace kelvane {

class ButtonHandler;
class GameObject;
class Scene;
class SpriteRenderer;
class TextRenderer;
class Transform;

// The settings: five on/off toggles (sound effects, voices, music, vibration, one-handed touch control), the
// one-handed and gamepad sensitivities (0-10), the language, the cloud save and load, sign-in or sign-out of
// the game services, and back. The same menu serves the main menu and the pause menu; from a level it takes
// a compact layout (Build's inGame).
class SettingsMenu : public Cloneable<SettingsMenu, Menu> {
public:
    enum class Toggle : int { Sound = 0, Voices = 1, Music = 2, Vibration = 3, OneHandedMode = 4 };
    static constexpr int TOGGLE_COUNT = 5;
    static constexpr int VIBRATION_PULSE_MS = 7;
    static constexpr int VIBRATION_PULSE_AMPLITUDE = 255;

    // A block of rows that shifts by movementY and back on every second call (the first call adds).
    struct ObjectMovements {
        std::vector<Ref<GameObject>> objects;
        float movementY = 0.0f;
        bool positive = true;
        void Move();
    };

    struct ToggleRow {
        Ref<GameObject> container;
        Ref<ButtonHandler> button;
    };

    struct SensitivityRow {
        Ref<GameObject> container;
        Ref<SpriteRenderer> sensitivityBar;
        Ref<SpriteRenderer> sensitivityBarInactive;
        Ref<ButtonHandler> lowerSensitivityButton;
        Ref<ButtonHandler> increaseSensitivityButton;
    };

    // Scene data.
    ToggleRow toggles[TOGGLE_COUNT];
    SensitivityRow oneHandedSensitivity; // shown only in one-handed mode
    SensitivityRow gamepadSensitivity;
    Ref<ButtonHandler> backButton;
    Ref<ButtonHandler> languageButton;
    Ref<ButtonHandler> dataPrivacyButton;   // the analytics service's data-privacy page
    Ref<ButtonHandler> privacyPolicyButton; // the game's privacy policy (store.json)
    Ref<ButtonHandler> cloudSaveButton;
    Ref<ButtonHandler> cloudLoadButton;
    Ref<ButtonHandler> googlePlaySignInOutButton;
    ObjectMovements movementsOnNoVibrator; // the rows below the vibration row
    ObjectMovements movementsOnOneHandedToggle; // the rows below the one-handed sensitivity
    float barUnit = 0.3f; // width of one sensitivity level, world units
    Ref<SpriteRenderer> panel;    // the body and the rim, fitted to the rows shown
    Ref<SpriteRenderer> panelRim;
    float panelTop = 7.0f;        // the panel's top edge, local y
    float panelBottom = -7.0f;    // its bottom edge, local y (follows the rows shown)
    // World units kept free under the top edge of the screen: the main menu's coin counter, a level's strip.
    float topClearance = 0.0f;
    static constexpr float BOTTOM_ROOM = 1.0f; // kept free under the panel: the gamepad hints' line
    static constexpr float TOP_GAP = 0.25f;    // between the panel and what sits above it

    // Where the menu goes in a view: its y (world) and its scale, below 1 only when the panel does not fit.
    struct Placement {
        float y = 0.0f;
        float scale = 1.0f;
    };
    // The panel (local panelTop to panelBottom) centred between viewBottom + BOTTOM_ROOM and
    // viewTop - topClearance - TOP_GAP.
    static Placement PlaceIn(float panelTop, float panelBottom, float viewTop, float viewBottom, float topClearance);

    // Builds the menu (inactive) in the scene; inGame gives the compact layout of a level's pause.
    static SettingsMenu& Build(Scene& scene, bool inGame);

    void SetBackButtonCallback(std::function<void()> callback);
    // The toggle's click: flips its setting and updates its look (with the toggle's special behaviour).
    void OnClickToggle(Toggle toggle);
    static bool GetBoolValue(Toggle toggle);
    void ChangeOneHandedSensitivity(int delta);
    void ChangeGamepadSensitivity(int delta);
    void OnClickSignInOut();
    // Every toggle's ON/OFF text and the sign-in caption in the current language.
    void OnLocalizationChange();
    void OnAuthenticationChange();
    // Hides or shows the vibration row when the device's vibrator comes or goes (once per change).
    void UpdateVibrationVisibility();
    bool vibrationRowShown() const { return m_vibrationShown; }

    std::string screenName() const override { return "Settings"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

    // The caption a text shows: rich-text tags (the renderer draws plain text) and leading blanks removed.
    static std::string PlainText(const std::string& text);

private:
    void UpdateButton(Toggle toggle);
    void UpdateSensitivityBar(SensitivityRow& row, int level);
    void UpdateOneHandedVisibility();
    void BuildNavigation();
    void FitPanel();
    // Centres the panel in the part of the screen left free by the camera that draws the menu.
    void Place();

    bool m_vibrationShown = true;
    bool m_oneHandedShown = true;
    std::function<void()> m_backCallback;
};

} // namespace kelvane
