#pragma once
#include "platform/services/BusyIndicator.h"

namespace kelvane {

// The busy indicator as a spinner the renderer draws over the game: it fades in when started, turns
// once a second in steps of one spoke, and fades out when stopped. Nothing here draws, so the same
// back-end serves a headless run, where the state simply goes unseen.
class SpinnerBusyIndicator final : public BusyIndicator {
public:
    static constexpr double FADE_SECONDS = 0.2;        // real seconds from hidden to fully shown
    static constexpr double SECONDS_PER_TURN = 1.0;    // real seconds
    static constexpr float LARGE_SIZE = 0.12f;         // of the shorter screen side
    static constexpr float SMALL_SIZE = 0.06f;
    static constexpr int SPOKES = 12;

    void Start(Style style) override;
    void Stop() override;
    bool IsRunning() const override { return m_running; }
    void Advance(double realSeconds) override;
    Spinner CurrentSpinner() const override;

private:
    bool m_running = false;
    Style m_style = Style::Large;
    double m_opacity = 0.0;
    double m_turn = 0.0; // fraction of a turn, 0..1
};

} // namespace kelvane
