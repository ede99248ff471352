/*
 * Opens the settings menu on a runtime with its own data folder and presses its buttons as a
 * gamepad would, then compares captions, stored settings, sounds and vibration pulses. Open does
 * the wiring: sound lines and pulses are collected in the fixture's lists, and the menu is built
 * and given two frames to settle. Tests call it before using Caption, which reads through the menu
 * pointer. The last test feeds the opened panel's measurements to the static PlaceIn and checks
 * the resulting geometry.
 */
#include <gtest/gtest.h>

#include "foundation/Tools.h"
#include "platform/services/recording/RecordingUrlOpener.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "TempFolder.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/AudioPlaybackLog.h"
#include "foundation/LocalizationManager.h"
#include "foundation/VibrationBridge.h"
#include "foundation/VibrationManager.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "progress/SettingsManager.h"
#include "ui/ButtonHandler.h"
#include "ui/SettingsMenu.h"

namespace kelvane::test {
namespace {

using Toggle = SettingsMenu::Toggle;

// A vibrator that can be there or not, and remembers each pulse.
class PulseBridge final : public VibrationBridge {
public:
    // Keeps pointers to the test's own flag and list, so the test can unplug the vibrator or read
    // pulses after the manager has taken ownership of the bridge. Both must outlive it.
    PulseBridge(bool* present, std::vector<std::pair<std::int64_t, int>>* pulses) : m_present(present), m_pulses(pulses) {}
    bool HasVibrator() override { return *m_present; }
    int ApiLevel() override { return 30; }
    int DefaultAmplitude() override { return -1; }
    bool HasAmplitudeControl() override { return true; }
    // Stored with amplitude -1, the value DefaultAmplitude gives, so a plain vibration can be told
    // from a one-shot with a chosen strength.
    void Vibrate(std::int64_t ms) override { m_pulses->push_back({ms, -1}); }
    void VibrateOneShot(std::int64_t ms, int amplitude) override { m_pulses->push_back({ms, amplitude}); }
    void Cancel() override {}

private:
    bool* m_present;
    std::vector<std::pair<std::int64_t, int>>* m_pulses;
};

// A base class rather than a member of the fixture: bases are built in the order they are listed,
// so the folder exists before RunFixture needs its path and is removed after RunFixture is gone.
struct DataFolder {
    TempFolder m_folder;
};

class SettingsScreen : private DataFolder, public RunFixture {
protected:
    SettingsScreen() : RunFixture(Options(m_folder)) {}

    // Static because it runs while the RunFixture base is still being built, when no member of
    // this class may be used yet.
    static Runtime::Options Options(const TempFolder& folder)
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = folder.path();
        return options;
    }

    // The order matters. The flag is set before a bridge can report it, the log writer before the
    // audio controller is built so that no line is missed, and the bridge before the menu, which
    // hides its vibration row when there is no vibrator.
    SettingsMenu& Open(bool vibrator)
    {
        hasVibrator = vibrator;
        run->tagsAndLayers().LoadFromJson(*run->resources().LoadText("project.json"));
        AudioPlaybackLog::Current().SetWriter([this](const std::string& line) { audio.push_back(line); });
        BuildAudioController(scene());
        VibrationManager::instance()->SetBridge(std::make_unique<PulseBridge>(&hasVibrator, &pulses));
        menu = &SettingsMenu::Build(scene(), false);
        menu->gameObject().SetActive(true);
        Frames(2);
        return *menu;
    }

    void TearDown() override
    {
        // The writer captured this fixture and sits in a log reached through a static call, so it
        // is removed before the fixture goes away.
        AudioPlaybackLog::Current().SetWriter({});
        RunFixture::TearDown();
    }

    std::string Caption(Toggle toggle) const { return menu->toggles[static_cast<int>(toggle)].button->textMesh->text; }
    // Counts over the whole test, as the list is not emptied in between. Other sound lines are
    // ignored; only the button click effect matters.
    int Clicks() const
    {
        return static_cast<int>(std::count_if(audio.begin(), audio.end(), [](const std::string& line) {
            return line.find("effect OnClickButton") != std::string::npos;
        }));
    }

    bool hasVibrator = true;
    std::vector<std::pair<std::int64_t, int>> pulses;
    std::vector<std::string> audio;
    SettingsMenu* menu = nullptr;
};

TEST_F(SettingsScreen, EachToggleFlipsItsSettingAndCaption)
{
    SettingsMenu& m = Open(true);
    SettingsManager& settings = *SettingsManager::instance();
    // Pairs a toggle with the getter that must follow it, so a button wired to the wrong setting
    // fails on its own row.
    struct Case {
        Toggle toggle;
        bool (SettingsManager::*value)() const;
    };
    const Case cases[] = {{Toggle::Sound, &SettingsManager::enableSoundFX},
                          {Toggle::Voices, &SettingsManager::enableVoices},
                          {Toggle::Music, &SettingsManager::enableMusic},
                          {Toggle::Vibration, &SettingsManager::enableVibration},
                          {Toggle::OneHandedMode, &SettingsManager::useOneHandedMode}};
    for (const Case& c : cases) {
        ButtonHandler& button = *m.toggles[static_cast<int>(c.toggle)].button;
        // Two rounds test both directions whatever the default is, and leave the setting as it was
        // found.
        for (int round = 0; round < 2; ++round) {
            const bool before = (settings.*c.value)();
            EXPECT_EQ(Caption(c.toggle), before ? "ON" : "OFF");
            button.OnGamepadClick();
            EXPECT_EQ((settings.*c.value)(), !before) << static_cast<int>(c.toggle);
            EXPECT_EQ(Caption(c.toggle), before ? "OFF" : "ON");
        }
    }
}

TEST_F(SettingsScreen, SoundOnClicksOnceAndVibrationOnPulsesOnce)
{
    SettingsMenu& m = Open(true);
    ButtonHandler& sound = *m.toggles[static_cast<int>(Toggle::Sound)].button;
    ButtonHandler& vibration = *m.toggles[static_cast<int>(Toggle::Vibration)].button;
    ASSERT_TRUE(SettingsManager::instance()->enableSoundFX());
    // The click sound depends on the setting after the flip, not before it: turning sound off is
    // silent, turning it on is heard.
    sound.OnGamepadClick(); // off: silent
    EXPECT_EQ(Clicks(), 0);
    sound.OnGamepadClick(); // on: one click
    EXPECT_EQ(Clicks(), 1);

    ASSERT_TRUE(SettingsManager::instance()->enableVibration());
    pulses.clear(); // the other buttons' own click pulses
    vibration.OnGamepadClick(); // off: still
    EXPECT_TRUE(pulses.empty());
    vibration.OnGamepadClick(); // on: one short full pulse
    ASSERT_EQ(pulses.size(), 1u);
    // The amplitude of 255 shows that the pulse came through VibrateOneShot; Vibrate would have
    // stored -1.
    EXPECT_EQ(pulses[0], (std::pair<std::int64_t, int>{7, 255}));
}

TEST_F(SettingsScreen, SensitivitiesStayBetweenZeroAndTen)
{
    SettingsMenu& m = Open(true);
    SettingsManager& settings = *SettingsManager::instance();
    settings.SetGamepadSensitivityLevel(0);
    // One step below the lowest level: the value is held at 0 instead of going to -1, and the bar
    // is hidden rather than drawn with no width.
    m.ChangeGamepadSensitivity(-1);
    EXPECT_EQ(settings.gamepadSensitivityLevel(), 0);
    EXPECT_FALSE(m.gamepadSensitivity.sensitivityBar->gameObject().activeSelf()) << "the bar stays empty";
    settings.SetGamepadSensitivityLevel(10);
    m.ChangeGamepadSensitivity(1);
    EXPECT_EQ(settings.gamepadSensitivityLevel(), 10);
    // At level 10 the filled bar covers the inactive one behind it exactly.
    EXPECT_FLOAT_EQ(m.gamepadSensitivity.sensitivityBar->size.x, m.gamepadSensitivity.sensitivityBarInactive->size.x);

    settings.SetOneHandedModeSensitivityLevel(5);
    // One step down from 5 is 4, inside the range, so the bar is four units wide.
    m.ChangeOneHandedSensitivity(-1);
    EXPECT_EQ(settings.oneHandedModeSensitivityLevel(), 4);
    EXPECT_NEAR(settings.oneHandedModeSensitivity(), 1.4f, 1e-5f);
    EXPECT_FLOAT_EQ(m.oneHandedSensitivity.sensitivityBar->size.x, 4 * m.barUnit);
}

TEST_F(SettingsScreen, WithoutAVibratorTheRowsBelowMoveOnceAndTheGridSkipsIt)
{
    SettingsMenu& m = Open(false);
    GameObject& vibrationRow = *m.toggles[static_cast<int>(Toggle::Vibration)].container;
    GameObject& oneHandedRow = *m.toggles[static_cast<int>(Toggle::OneHandedMode)].container;
    EXPECT_FALSE(vibrationRow.activeSelf());
    EXPECT_FLOAT_EQ(oneHandedRow.transform().localPosition().y, vibrationRow.transform().localPosition().y)
        << "the row below took the vibration row's place";
    // If the shift were applied on each check, the one-handed row would drift further up with
    // every frame.
    Frames(5); // checked again every frame, moved only once
    EXPECT_FLOAT_EQ(oneHandedRow.transform().localPosition().y, vibrationRow.transform().localPosition().y);

    // Down from music lands on one-handed mode.
    NavigationData& grid = *m.GetNavigationData();
    const auto& rows = grid.rows();
    int musicRow = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        // The row is looked up by its button, so the test does not depend on how many rows come
        // before music. The -1 stays if none matches, and the assertion below stops the test
        // before it is used as an index.
        if (rows[i].front().handler.get() == m.toggles[static_cast<int>(Toggle::Music)].button.get()) {
            musicRow = i;
        }
    }
    ASSERT_GE(musicRow, 0);
    grid.selection() = {musicRow, 0};
    // The vibration row still lies between the two in the grid but is hidden, so the move has to
    // pass over it.
    ASSERT_TRUE(grid.ChangeSelection(NavigationDir::Down));
    EXPECT_EQ(grid.GetSelectedItem(), m.toggles[static_cast<int>(Toggle::OneHandedMode)].button.get());

    // A vibrator plugged in brings the row back and the rows below return.
    hasVibrator = true;
    VibrationManager::instance()->SetBridge(std::make_unique<PulseBridge>(&hasVibrator, &pulses));
    Frames(1);
    EXPECT_TRUE(vibrationRow.activeSelf());
    // y grows upwards, so a smaller y means the one-handed row is below the vibration row again.
    EXPECT_LT(oneHandedRow.transform().localPosition().y, vibrationRow.transform().localPosition().y);
}

TEST_F(SettingsScreen, ThePrivacyPolicyButtonOpensThePolicyPage)
{
    // Installed before the menu opens, so a press adds the address to a list instead of opening a
    // browser.
    auto& urls = run->services().Install(std::make_unique<RecordingUrlOpener>());
    SettingsMenu& m = Open(true);
    ASSERT_NE(m.privacyPolicyButton.get(), nullptr);
    ASSERT_NE(m.dataPrivacyButton.get(), nullptr);
    m.privacyPolicyButton->OnGamepadClick();
    EXPECT_EQ(urls.opened, (std::vector<std::string>{Tools::GetPrivacyPolicyLink()}));
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // address starts with https.
    EXPECT_EQ(urls.opened.front().rfind("https://", 0), 0u);
}

TEST_F(SettingsScreen, ALanguageSwitchRelabelsEveryToggleAtOnce)
{
    SettingsMenu& m = Open(true);
    // With music off, the loop below meets at least one NO. The setting is changed behind the
    // menu's back, so OnLocalizationChange is called to refresh the captions.
    SettingsManager::instance()->SetEnableMusic(false);
    m.OnLocalizationChange();
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), Languages::English);
    m.languageButton->OnGamepadClick();
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), Languages::Spanish);
    // Read straight after the click with no frame in between, so a caption refreshed a frame late
    // would fail.
    for (int i = 0; i < SettingsMenu::TOGGLE_COUNT; ++i) {
        const Toggle toggle = static_cast<Toggle>(i);
        EXPECT_EQ(Caption(toggle), SettingsMenu::GetBoolValue(toggle) ? "SI" : "NO") << i;
    }
    const std::string signIn = m.googlePlaySignInOutButton->textMesh->text;
    EXPECT_EQ(signIn.find('<'), std::string::npos) << "no raw markup: " << signIn;
    EXPECT_NE(signIn.find("GOOGLE PLAY"), std::string::npos) << signIn;
}

// The panel goes in the middle of the room the view leaves (under the coin counter or a level's strip,
// above the gamepad hints' line), full size when it fits and just small enough to fit when it does not:
// the tallest panel (vibrator, one-handed sensitivity) on the shortest view, the main menu's and a level's.
TEST_F(SettingsScreen, ThePanelIsCentredInTheRoomLeftAndShrinksOnlyToFit)
{
    SettingsMenu& m = Open(true);
    // Set off first so that the click is certain to turn it on. Going through the menu also shows
    // the sensitivity block, which makes the panel as tall as it gets.
    SettingsManager::instance()->SetUseOneHandedMode(false);
    m.OnClickToggle(Toggle::OneHandedMode);
    ASSERT_TRUE(m.oneHandedSensitivity.container->activeSelf());
    const float tallest = m.panelTop - m.panelBottom;
    struct Case {
        float top, bottom, viewHalf, clearance;
        bool fits;
    };
    const Case cases[] = {
        {m.panelTop, m.panelTop - 12.4f, 8.0f, 1.2f, true},  // as the main menu opens on a 9:16 screen
        {m.panelTop, m.panelBottom, 8.0f, 1.2f, false},      // the tallest under the coin counter
        {m.panelTop, m.panelBottom, 8.0f, 2.0f, false},      // under a level's strip
        {m.panelTop, m.panelBottom, 9.75f, 2.0f, true},      // a taller screen holds it all
    };
    // Guards the table: if the panel were made shorter, the cases marked as not fitting would no
    // longer test shrinking. The third case needs no guard of its own, as its clearance of 2.0
    // leaves 0.8 less room than the second.
    ASSERT_GT(tallest, 16.0f - 1.2f - SettingsMenu::TOP_GAP - SettingsMenu::BOTTOM_ROOM) << "the tallest case must not fit";
    for (const Case& c : cases) {
        // The panel's edges are given in its own coordinates. On screen each becomes p.y + edge x
        // p.scale, which is how the two edges are worked out below.
        const SettingsMenu::Placement p = SettingsMenu::PlaceIn(c.top, c.bottom, c.viewHalf, -c.viewHalf, c.clearance);
        const float roomTop = c.viewHalf - c.clearance - SettingsMenu::TOP_GAP;
        const float roomBottom = -c.viewHalf + SettingsMenu::BOTTOM_ROOM;
        const float top = p.y + c.top * p.scale;
        const float bottom = p.y + c.bottom * p.scale;
        EXPECT_LE(top, roomTop + 1e-4f) << c.viewHalf << " " << c.clearance;
        EXPECT_GE(bottom, roomBottom - 1e-4f) << c.viewHalf << " " << c.clearance;
        // Equal gaps above and below mean centred. When the panel had to shrink, both gaps are
        // close to 0, which the last check confirms by comparing its height with the room.
        EXPECT_NEAR(roomTop - top, bottom - roomBottom, 1e-4f) << "centred";
        if (c.fits) {
            EXPECT_FLOAT_EQ(p.scale, 1.0f);
        } else {
            EXPECT_LT(p.scale, 1.0f);
            EXPECT_NEAR(top - bottom, roomTop - roomBottom, 1e-4f) << "no smaller than it must be";
        }
    }
}

} // namespace
} // namespace kelvane::test
