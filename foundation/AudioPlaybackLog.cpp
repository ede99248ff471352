/*
 * Stamps each playback line with the current run's unscaled time and hands it to the writer; with
 * no writer set, nothing is formatted.
 */
#include "foundation/AudioPlaybackLog.h"

#include <cstdio>

#include "platform/objects/Runtime.h"

namespace kelvane {

AudioPlaybackLog& AudioPlaybackLog::Current() { return Runtime::Current().Extension<AudioPlaybackLog>(); }

void AudioPlaybackLog::Note(const std::string& what) const
{
    if (!m_writer) {
        return;
    }
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%.3f ", static_cast<double>(Runtime::Current().time().unscaledTime()));
    m_writer(stamp + what);
}

} // namespace kelvane
