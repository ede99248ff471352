#pragma once

namespace kelvane {

// The platform's busy indicator: a spinner over the whole game while a cloud operation runs. The
// utility tools start and stop it; the renderer draws Spinner() last, over everything else.
class BusyIndicator {
public:
    enum class Style : int { Small = 0, Large = 1 };

    // What to draw this frame: centred on the screen, `size` a fraction of the screen's shorter side.
    struct Spinner {
        bool visible = false;
        Style style = Style::Large;
        float size = 0.0f;         // fraction of the shorter screen side
        float angleRadians = 0.0f; // rotation of the leading spoke, clockwise from straight up
        float opacity = 0.0f;      // 0..1, fades in on Start and out on Stop
        int spokes = 12;
    };

    virtual ~BusyIndicator() = default;

    // Who: the utility tools, around a cloud operation. Starting twice keeps one spinner.
    virtual void Start(Style style) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    // Called once per frame by the run with the real seconds passed (it spins during a pause too).
    virtual void Advance(double /*realSeconds*/) {}
    // Read by the renderer each frame.
    virtual Spinner CurrentSpinner() const { return {}; }
};

} // namespace kelvane
