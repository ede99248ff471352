#pragma once
#include <cstdint>
#include <vector>

#include "platform/services/Vibrator.h"

namespace kelvane {

// Records pulses instead of vibrating: the default of a run that installs no back-end, and the fake
// of the tests. The amplitude is kept as given (DEFAULT_AMPLITUDE stays -1).
class RecordingVibrator final : public Vibrator {
public:
    struct Pulse {
        std::int64_t milliseconds = 0;
        int amplitude = 0;
        bool operator==(const Pulse&) const = default;
    };

    bool HasVibrator() override { return hasVibrator; }
    bool HasAmplitudeControl() override { return hasAmplitudeControl; }
    void Vibrate(std::int64_t milliseconds, int amplitude) override { pulses.push_back({milliseconds, amplitude}); }
    void Cancel() override { ++cancels; }

    // What the fake answers.
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
    // What it saw.
    std::vector<Pulse> pulses;
    int cancels = 0;
};

} // namespace kelvane
