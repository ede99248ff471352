#include "platform/services/desktop/SpinnerBusyIndicator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvane {

void SpinnerBusyIndicator::Start(Style style)
{
    m_style = style;
    if (!m_running && m_opacity <= 0.0) {
        m_turn = 0.0; // a fresh spinner starts upright; one still fading out keeps turning
    }
    m_running = true;
}

void SpinnerBusyIndicator::Stop() { m_running = false; }

void SpinnerBusyIndicator::Advance(double realSeconds)
{
    realSeconds = std::max(realSeconds, 0.0);
    const double fade = realSeconds / FADE_SECONDS;
    m_opacity = std::clamp(m_opacity + (m_running ? fade : -fade), 0.0, 1.0);
    if (m_opacity > 0.0) {
        m_turn = std::fmod(m_turn + realSeconds / SECONDS_PER_TURN, 1.0);
    }
}

BusyIndicator::Spinner SpinnerBusyIndicator::CurrentSpinner() const
{
    Spinner spinner;
    spinner.visible = m_opacity > 0.0;
    spinner.style = m_style;
    spinner.size = m_style == Style::Large ? LARGE_SIZE : SMALL_SIZE;
    // Whole spokes, like a platform spinner, rather than a smooth sweep.
    const double spoke = std::floor(m_turn * SPOKES);
    spinner.angleRadians = static_cast<float>(spoke / SPOKES * 2.0 * std::numbers::pi);
    spinner.opacity = static_cast<float>(m_opacity);
    spinner.spokes = SPOKES;
    return spinner;
}

} // namespace kelvane
