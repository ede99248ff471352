#pragma once
#include <string>
#include <vector>

namespace kelvane {

// A gamepad's button layout and look, chosen by the joystick name the platform reports
// (GamepadController). Three profiles exist: Xbox 360 (the default), PS3 and PS4.
//
// Button numbers: this game's input reports every controller in one unified layout (SDL's game
// controller numbering, where 0 is the bottom face button of any pad), so there every profile uses the
// unified numbers and the profile only decides the glyphs. A back-end that passes a generic joystick
// driver's raw numbers instead reads each profile's own table (`genericButtons`).
class GamepadProfile {
public:
    // Input axes the navigation and the paddle read (names configured in the platform's input).
    static constexpr const char* AXIS_HORIZONTAL = "Horizontal";
    static constexpr const char* AXIS_VERTICAL = "Vertical";
    static constexpr const char* AXIS_DPAD_HORIZONTAL = "Android_DPad_Horizontal";
    static constexpr const char* AXIS_DPAD_VERTICAL = "Android_DPad_Vertical";

    // A: confirm (cross on PlayStation); B: circle; X: square; Y: triangle.
    enum class Button : int { A = 0, B = 1, X = 2, Y = 3, L = 4, R = 5, Start = 6, LeftStickClick = 7, RightStickClick = 8, Back = 9 };
    static constexpr int BUTTON_COUNT = 10;
    static constexpr int NO_BUTTON = -1;

    // Joystick button numbers, counted from 0, in `Button` order; NO_BUTTON where the pad has none.
    struct Buttons {
        int numbers[BUTTON_COUNT];
    };

    virtual ~GamepadProfile() = default;
    virtual const char* name() const = 0;
    virtual bool isPlaystation() const { return false; }
    // The joystick names this profile recognises (exact, case and all).
    virtual const std::vector<std::string>& IDs() const = 0;
    // The numbers a generic joystick driver gives this pad's buttons.
    virtual const Buttons& genericButtons() const = 0;

    // The number the input reports for `button`: the unified layout's when `unifiedLayout`.
    int ButtonNumber(Button button, bool unifiedLayout = true) const;
    int Button_A(bool unified = true) const { return ButtonNumber(Button::A, unified); }
    int Button_B(bool unified = true) const { return ButtonNumber(Button::B, unified); }
    int Button_X(bool unified = true) const { return ButtonNumber(Button::X, unified); }
    int Button_Y(bool unified = true) const { return ButtonNumber(Button::Y, unified); }
    int Button_L(bool unified = true) const { return ButtonNumber(Button::L, unified); }
    int Button_R(bool unified = true) const { return ButtonNumber(Button::R, unified); }
    int Button_Start(bool unified = true) const { return ButtonNumber(Button::Start, unified); }
    int Button_LeftStickClick(bool unified = true) const { return ButtonNumber(Button::LeftStickClick, unified); }
    int Button_RightStickClick(bool unified = true) const { return ButtonNumber(Button::RightStickClick, unified); }
    int Button_Back(bool unified = true) const { return ButtonNumber(Button::Back, unified); }

    // The unified layout (0 A, 1 B, 2 X, 3 Y, 4/5 shoulders, 8/9 stick clicks, 10 start, 11 back).
    static const Buttons& UnifiedButtons();
};

class Xbox360_Profile final : public GamepadProfile {
public:
    const char* name() const override { return "Xbox360"; }
    const std::vector<std::string>& IDs() const override;
    const Buttons& genericButtons() const override;
};

class PS3_Profile final : public GamepadProfile {
public:
    const char* name() const override { return "PS3"; }
    bool isPlaystation() const override { return true; }
    const std::vector<std::string>& IDs() const override;
    const Buttons& genericButtons() const override;
};

class PS4_Profile final : public GamepadProfile {
public:
    const char* name() const override { return "PS4"; }
    bool isPlaystation() const override { return true; }
    const std::vector<std::string>& IDs() const override;
    const Buttons& genericButtons() const override;
};

} // namespace kelvane
