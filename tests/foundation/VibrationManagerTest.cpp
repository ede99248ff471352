/*
 * Checks what VibrationManager passes on for a requested pulse, depending on the system level,
 * amplitude control, the user's preference and the presence of a vibrator. With() puts a fake
 * bridge into the manager, and the bridge writes each call it gets into a list held by the
 * fixture, which the tests compare with the expected calls. The last test installs no bridge and
 * reads the run's vibrator service instead.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "foundation/VibrationManager.h"
#include "platform/services/recording/RecordingVibrator.h"

namespace kelvane::test {
namespace {

// Stands in for a phone's vibrator service and remembers each call.
class FakeBridge final : public VibrationBridge {
public:
    struct Call {
        std::string kind;
        std::int64_t milliseconds = 0;
        int amplitude = 0;
        // Lets whole lists of calls be compared with EXPECT_EQ, so order, count and arguments are
        // all checked.
        bool operator==(const Call&) const = default;
    };

    // The call list is borrowed, not owned: it must outlive the bridge. Being outside, it stays
    // readable after the manager has taken ownership of the bridge or received another.
    FakeBridge(int apiLevel, bool amplitudeControl, std::vector<Call>* calls, bool hasVibrator = true)
        : m_apiLevel(apiLevel), m_amplitudeControl(amplitudeControl), m_hasVibrator(hasVibrator), m_calls(calls)
    {
    }
    bool HasVibrator() override { return m_hasVibrator; }
    int ApiLevel() override { return m_apiLevel; }
    // The same -1 that a caller may pass as an amplitude to ask for the device default.
    int DefaultAmplitude() override { return -1; }
    bool HasAmplitudeControl() override { return m_amplitudeControl; }
    void Vibrate(std::int64_t ms) override { m_calls->push_back({"vibrate", ms, 0}); }
    void VibrateOneShot(std::int64_t ms, int amplitude) override { m_calls->push_back({"oneShot", ms, amplitude}); }
    void Cancel() override { m_calls->push_back({"cancel", 0, 0}); }

private:
    int m_apiLevel;
    bool m_amplitudeControl;
    bool m_hasVibrator;
    std::vector<Call>* m_calls;
};

using Call = FakeBridge::Call;

class Vibration : public RunFixture {
protected:
    // Each call hands the manager a new bridge but keeps the shared call list, so a test can
    // change devices midway.
    VibrationManager& With(int apiLevel, bool amplitudeControl, bool hasVibrator = true)
    {
        VibrationManager& manager = *VibrationManager::instance();
        manager.SetBridge(std::make_unique<FakeBridge>(apiLevel, amplitudeControl, &calls, hasVibrator));
        return manager;
    }
    std::vector<Call> calls;
};

TEST_F(Vibration, TheBridgeDecidesHowAPulseIsSent)
{
    struct Case {
        int apiLevel;
        bool amplitudeControl;
        int amplitude;
        Call expected;
    };
    const Case cases[] = {
        {25, true, 120, {"vibrate", 15, 0}},     // old systems ignore the amplitude
        {26, true, 120, {"oneShot", 15, 120}},
        {26, false, 120, {"oneShot", 15, 255}},  // no amplitude control: full strength
        {30, true, 400, {"oneShot", 15, 255}},   // clamped into 1..255
        {30, true, 0, {"oneShot", 15, 1}},
        {30, true, -1, {"oneShot", 15, -1}},     // the device default passes through as such
    };
    for (const Case& c : cases) {
        // The list is shared by all the bridges, so without this each case would also see the
        // pulses of the earlier ones.
        calls.clear();
        With(c.apiLevel, c.amplitudeControl).Vibrate(15, c.amplitude);
        EXPECT_EQ(calls, (std::vector<Call>{c.expected})) << "api " << c.apiLevel << " amplitude " << c.amplitude;
    }
    EXPECT_EQ(VibrationManager::instance()->defaultAmplitude(), -1);
}

TEST_F(Vibration, NothingReachesTheDeviceWhenSwitchedOffOrWithoutAVibrator)
{
    run->preferences().SetInt(VibrationManager::PrefsKey_EnableVibration, 0);
    // The pulse itself is valid and the device capable, so the preference alone must hold it back.
    With(30, true).Vibrate(7, 255);
    EXPECT_TRUE(calls.empty());

    run->preferences().SetInt(VibrationManager::PrefsKey_EnableVibration, 1);
    // Vibration is switched on again here, so the missing vibrator is the only reason left for
    // silence; Cancel is held back too.
    VibrationManager& none = With(30, true, false);
    none.Vibrate(7, 255);
    none.Cancel();
    EXPECT_FALSE(none.HasVibrator());
    EXPECT_TRUE(calls.empty());
}

TEST_F(Vibration, OnTheDesktopPulsesGoToTheRunsVibrator)
{
    auto& vibrator = run->services().Install(std::make_unique<RecordingVibrator>());
    VibrationManager& manager = *VibrationManager::instance();
    manager.Vibrate(30, 255);
    // The amplitude -1 reaches the service unchanged, as it does with a bridge.
    manager.Vibrate(7, -1);
    EXPECT_EQ(vibrator.pulses, (std::vector<RecordingVibrator::Pulse>{{30, 255}, {7, -1}}));
}

} // namespace
} // namespace kelvane::test
