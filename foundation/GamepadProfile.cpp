/*
 * Holds the joystick names and button numbers of the three profiles and looks a button up in them.
 * A lookup uses the table common to all profiles for the unified layout, else the profile's own
 * through the virtual genericButtons. The tables are statics built on first use and returned by
 * reference, so nothing is copied.
 */
#include "foundation/GamepadProfile.h"

namespace kelvane {

int GamepadProfile::ButtonNumber(Button button, bool unifiedLayout) const
{
    const int i = static_cast<int>(button);
    // An integer cast to Button may lie outside the enum; it gives NO_BUTTON instead of reading
    // past the table.
    if (i < 0 || i >= BUTTON_COUNT) {
        return NO_BUTTON;
    }
    // For A on a PS4 pad this gives 0 in the unified layout and 1 from the pad's own table.
    return (unifiedLayout ? UnifiedButtons() : genericButtons()).numbers[i];
}

const GamepadProfile::Buttons& GamepadProfile::UnifiedButtons()
{
    static const Buttons buttons{{0, 1, 2, 3, 4, 5, 10, 8, 9, 11}};
    return buttons;
}

// The platform's names beside the pads' own ones: SDL names a pad after its kind ("Xbox 360 Controller").
const std::vector<std::string>& Xbox360_Profile::IDs() const
{
    static const std::vector<std::string> ids{"Microsoft X-Box 360 pad", "Xbox 360 Controller", "Xbox One Controller",
                                              "Xbox Series X Controller"};
    return ids;
}

const GamepadProfile::Buttons& Xbox360_Profile::genericButtons() const
{
    static const Buttons buttons{{0, 1, 2, 3, 4, 5, 10, 8, 9, 11}};
    return buttons;
}

const std::vector<std::string>& PS3_Profile::IDs() const
{
    static const std::vector<std::string> ids{"PLAYSTATION(R)3 Controller", "Sony PLAYSTATION(R)3 Controller",
                                              "SHENGHIC 2009/0708ZXW-V1Inc. PLAYSTATION(R)3Conteroller", "PS3 Controller"};
    return ids;
}

const GamepadProfile::Buttons& PS3_Profile::genericButtons() const
{
    // Entries are read by Button value: A (0) gives 2, Start (6) gives 10, Back (9) gives
    // NO_BUTTON.
    static const Buttons buttons{{2, 3, 0, 1, 4, 5, 10, 8, 9, NO_BUTTON}};
    return buttons;
}

const std::vector<std::string>& PS4_Profile::IDs() const
{
    static const std::vector<std::string> ids{"Sony Computer Entertainment Wireless Controller", "PS4 Controller",
                                              "PS5 Controller"};
    return ids;
}

const GamepadProfile::Buttons& PS4_Profile::genericButtons() const
{
    static const Buttons buttons{{1, 13, 0, 2, 3, 14, 6, 11, 10, NO_BUTTON}};
    return buttons;
}

} // namespace kelvane
