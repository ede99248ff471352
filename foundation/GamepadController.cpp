/*
 * Polls the platform's joystick names in an endless sequence and keeps two results, the connected
 * flag and the profile, raising an event only when one changes. Menus and messages hand in grids,
 * and the pad acts on the last opened message's grid, else the menu's. Changes of grid or
 * connection recompute whether navigation runs, and Update then feeds input to the grid in charge
 * unless paused. Grids are held as raw pointers, so an owner must discard its grid before
 * destroying it.
 */
#include "foundation/GamepadController.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "platform/input/Input.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Sequence.h"
#include "platform/objects/Time.h"

namespace kelvane {
namespace {

// `word` (lower case) somewhere in `text`, whatever the case of `text`; nothing is allocated, since the
// check runs every 2 s for the whole run.
bool ContainsWord(std::string_view text, std::string_view word)
{
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes in a name.
    const auto lower = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), lower) != text.end();
}

bool ContainsAny(std::string_view text, const auto& words)
{
    return std::any_of(words.begin(), words.end(), [text](std::string_view w) { return ContainsWord(text, w); });
}

} // namespace

const std::array<const GamepadProfile*, 3>& GamepadController::GamepadProfiles()
{
    // Built on the first call and kept for the run, so a profile's address identifies it;
    // SetProfile compares addresses.
    static const Xbox360_Profile xbox;
    static const PS3_Profile ps3;
    static const PS4_Profile ps4;
    static const std::array<const GamepadProfile*, 3> profiles{&xbox, &ps3, &ps4};
    return profiles;
}

bool GamepadController::IsValidGamepadSignature(std::string_view joystickName)
{
    if (joystickName.empty()) {
        return false;
    }
    // An invalid word outweighs a valid one: "Selfie Joystick" contains "joystick" but is refused
    // for "selfie".
    return !ContainsAny(joystickName, GAMEPAD_SIGNATURE_INVALID_WORDS) &&
           ContainsAny(joystickName, GAMEPAD_SIGNATURE_VALID_WORDS);
}

const GamepadProfile& GamepadController::ProfileFor(std::string_view joystickName)
{
    for (const GamepadProfile* profile : GamepadProfiles()) {
        const auto& ids = profile->IDs();
        if (std::find(ids.begin(), ids.end(), joystickName) != ids.end()) {
            return *profile;
        }
    }
    // A pad that passed the signature check but is in no list, say "8BitDo Pad", ends here with
    // the Xbox 360 profile.
    return *GamepadProfiles()[0];
}

bool GamepadController::GetButtonDown(GamepadProfile::Button button) const
{
    // Only the connection is tested, so buttons are still reported while PauseInput suspends the
    // navigation.
    if (!m_isGamepadConnected) {
        return false;
    }
    const Input& input = Input::Of(runtime());
    return input.GetJoystickButtonDown(m_gamepadProfile->ButtonNumber(button, input.unifiedControllerButtons()));
}

bool GamepadController::ButtonDown(GamepadProfile::Button button)
{
    return IsInstanced() && instance()->GetButtonDown(button);
}

bool GamepadController::GamepadActive() { return IsInstanced() && instance()->isGamepadActive(); }

bool GamepadController::GamepadConnected() { return IsInstanced() && instance()->isGamepadConnected(); }

void GamepadController::AwakeInstance()
{
    // The state is reset before the sequence starts, because the first check compares its findings
    // with it.
    m_isGamepadConnected = false;
    m_pauseInput = false;
    m_gamepadProfile = GamepadProfiles()[0];
    m_connectionCheck = StartSequence(ConnectionCheck());
}

Sequence GamepadController::ConnectionCheck()
{
    for (;;) {
        // Checking before waiting means a pad already plugged in is not left unnoticed for the
        // first interval.
        CheckConnection();
        co_await RealSeconds(GAMEPAD_CHECK_INTERVAL);
    }
}

void GamepadController::CheckConnection()
{
    bool connected = false;
    for (const std::string& name : Input::Of(runtime()).GetJoystickNames()) {
        if (IsValidGamepadSignature(name)) {
            // The profile is set before the connected flag, so it is already right when the
            // connection change is raised. On a disconnection the last profile stays. One pad
            // swapped for another between two checks leaves the flag alone and raises a profile
            // change at most.
            SetProfile(ProfileFor(name));
            connected = true;
            break; // the first pad counts; the others are ignored
        }
    }
    if (connected != m_isGamepadConnected) {
        m_isGamepadConnected = connected;
        OnConnectionChange();
    }
}

void GamepadController::SetProfile(const GamepadProfile& profile)
{
    if (&profile == m_gamepadProfile) {
        return;
    }
    m_gamepadProfile = &profile;
    EventHandler::GamepadProfileChange();
}

void GamepadController::OnConnectionChange()
{
    EventHandler::GamepadConnectionChange();
    // Must follow the new flag, since it caches the result that Update tests. The grid is read
    // only after the event, so one handed over by a listener meanwhile is the one lit or darkened.
    OnGamepadNavigateConditionsChange();
    NavigationGrid* grid = currentNavigationData();
    if (!grid) {
        return;
    }
    if (m_isGamepadConnected) {
        ShowSelection(grid);
    } else {
        grid->HighlightSelection(false);
    }
}

NavigationGrid* GamepadController::currentNavigationData() const
{
    return m_messageNavigation.empty() ? m_navigationData : m_messageNavigation.back();
}

void GamepadController::ShowSelection(NavigationGrid* grid)
{
    // Null is normal here: the last message may close with no menu grid under it. Without a pad
    // nothing is lit, and OnConnectionChange calls again once one arrives.
    if (!grid || !m_isGamepadConnected) {
        return;
    }
    // A kept selection that was hidden meanwhile moves on, so the confirm button acts on what is lit.
    if (!grid->IsSelectionVisible()) {
        grid->SetDefaultSelection(false);
    }
    grid->HighlightSelection(true);
}

void GamepadController::SwitchShownGrid(NavigationGrid* from, NavigationGrid* to)
{
    // Closing a message that is not on top leaves the same grid in charge: with A and then B open,
    // popping A gives B on both sides and nothing is redrawn.
    if (from == to) {
        return;
    }
    if (from) {
        from->HighlightSelection(false);
    }
    ShowSelection(to);
}

void GamepadController::SetNavigationData(NavigationGrid* navData, bool clearCurrentSelection)
{
    // Handing in the current grid again changes nothing, and its selection is kept even when
    // clearing was asked for.
    if (navData == m_navigationData) {
        return;
    }
    if (m_navigationData) {
        m_navigationData->HighlightSelection(false); // one highlight at a time, cleared or not
        if (clearCurrentSelection) {
            m_navigationData->ClearSelection();
        }
    }
    m_navigationData = navData;
    if (m_messageNavigation.empty()) {
        ShowSelection(navData); // under an open message it waits for the message to close
    }
    OnGamepadNavigateConditionsChange();
}

void GamepadController::DiscardNavigationData(NavigationGrid* navData)
{
    if (!navData) {
        return;
    }
    // Read before the removal; afterwards it could not be told whether the pad was on this grid.
    // SwitchShownGrid is not used, because it would call into the grid being destroyed.
    NavigationGrid* shown = currentNavigationData();
    std::erase(m_messageNavigation, navData);
    if (m_navigationData == navData) {
        m_navigationData = nullptr;
    }
    NavigationGrid* now = currentNavigationData();
    if (shown == navData && now) {
        ShowSelection(now); // a message went away: the grid under it takes the pad back
    }
    OnGamepadNavigateConditionsChange();
}

void GamepadController::PushMessageNavigationData(NavigationGrid* navData)
{
    // A grid is held once at most: a second push keeps its first place, and one erase in
    // PopMessageNavigationData removes it fully.
    if (!navData || std::find(m_messageNavigation.begin(), m_messageNavigation.end(), navData) != m_messageNavigation.end()) {
        return;
    }
    NavigationGrid* shown = currentNavigationData();
    m_messageNavigation.push_back(navData);
    // A message starts from its default selection at each opening, unlike a menu's grid, which
    // keeps its selection unless it was cleared or hidden.
    navData->SetDefaultSelection(false);
    SwitchShownGrid(shown, navData);
    OnGamepadNavigateConditionsChange();
}

void GamepadController::PopMessageNavigationData(NavigationGrid* navData)
{
    const auto found = std::find(m_messageNavigation.begin(), m_messageNavigation.end(), navData);
    // A grid that was never pushed, or was already discarded, is ignored, so closing twice does no
    // harm to the grids still held.
    if (found == m_messageNavigation.end()) {
        return;
    }
    NavigationGrid* shown = currentNavigationData();
    m_messageNavigation.erase(found);
    SwitchShownGrid(shown, currentNavigationData());
    OnGamepadNavigateConditionsChange();
}

void GamepadController::OnNavigationItemVisibilityChange(const std::vector<const Component*>& buttons)
{
    NavigationGrid* grid = currentNavigationData();
    // Nothing is lost by leaving while no pad is connected: ShowSelection checks the selection's
    // visibility when one connects.
    if (!m_navigationRunning || !grid) {
        return;
    }
    if (!grid->IsSelectionVisible()) {
        // The highlight comes off before the selection moves, since afterwards the call would act
        // on the new button.
        grid->HighlightSelection(false);
        grid->SetDefaultSelection(true);
        return;
    }
    // A selected button that just came into view shows its highlight.
    for (const Component* button : buttons) {
        if (button && grid->IsSelected(button)) {
            grid->HighlightSelection(true);
            return;
        }
    }
}

void GamepadController::OnGamepadNavigateConditionsChange()
{
    // A cached answer, so whatever changes the grids or the connection must call this afterwards.
    // The pause is left out and tested in Update, so resuming needs no recomputing.
    m_navigationRunning = currentNavigationData() != nullptr && m_isGamepadConnected;
}

void GamepadController::Update()
{
    if (m_navigationRunning && !m_pauseInput) {
        Navigate(Input::Of(runtime()));
    }
}

void GamepadController::Navigate(const Input& input)
{
    NavigationGrid* grid = currentNavigationData();
    if (!grid) {
        return;
    }
    // Tested before the repeat wait below, so a confirm pressed within 0.2 s of a move is not
    // lost.
    if (input.GetJoystickButtonDown(m_gamepadProfile->Button_A(input.unifiedControllerButtons()))) {
        if (!grid->IsSelectionVisible()) {
            return;
        }
        grid->HighlightSelection(false);
        // The click may lead to the grid being discarded and destroyed. Afterwards the pointer is
        // only compared, and followed only if the grid is still in charge.
        grid->ClickSelection();
        // The click may have switched menus (or closed the message): only the same grid lights again.
        if (currentNavigationData() == grid) {
            grid->HighlightSelection(true);
        }
        return;
    }
    // After a move the count restarts at 0 and a frame that adds to it never moves. At 0.06 s a
    // frame, four frames bring it to 0.06, 0.12, 0.18 and 0.24, and the fifth may move. It starts
    // at the threshold, so the very first input acts at once.
    if (m_lastNavigationInputTime < NAVIGATION_THRESHOLD) {
        m_lastNavigationInputTime += time().unscaledDeltaTime();
        return;
    }
    struct Axis {
        const char* name;
        NavigationDir positive;
        NavigationDir negative;
    };
    // The order is the priority: d-pad before stick, vertical before horizontal. The first axis
    // that is not zero decides the frame, so a diagonal on the stick moves vertically.
    static constexpr Axis AXES[] = {
        {GamepadProfile::AXIS_DPAD_VERTICAL, NavigationDir::Up, NavigationDir::Down},
        {GamepadProfile::AXIS_DPAD_HORIZONTAL, NavigationDir::Right, NavigationDir::Left},
        {GamepadProfile::AXIS_VERTICAL, NavigationDir::Up, NavigationDir::Down},
        {GamepadProfile::AXIS_HORIZONTAL, NavigationDir::Right, NavigationDir::Left},
    };
    for (const Axis& axis : AXES) {
        m_input = input.GetAxisRaw(axis.name);
        if (m_input == 0.0f) {
            continue;
        }
        // Only the sign counts, not how far the stick is pushed. The wait and the sound follow a
        // real move only; a refused one leaves the count at the threshold, so another direction
        // can act on the next frame.
        if (grid->ChangeSelection(m_input > 0.0f ? axis.positive : axis.negative)) {
            m_lastNavigationInputTime = 0.0f;
            if (AudioController::IsInstanced()) {
                AudioController::instance()->Play(GameSound::OnSelectButton);
            }
        }
        // Leaves even after a refused move, so a blocked vertical push does not slip into a
        // horizontal one.
        return;
    }
}

} // namespace kelvane
