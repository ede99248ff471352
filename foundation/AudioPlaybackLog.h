#pragma once
#include <functional>
#include <string>

namespace kelvane {

// One line per effect, voice and music change as it plays, for --audio-log and for tests:
//   "12.350 effect OnHitBrick", "12.350 voice combo_03", "0.000 music MainMenu main_menu",
//   "30.117 music fade-out", "31.133 music stop", "music pause", "music resume", "music pitch 1.10".
// The number is the run's unscaled time in seconds (the simulated clock in a headless run).
// Per run; silent until a writer is set.
class AudioPlaybackLog {
public:
    using Writer = std::function<void(const std::string& line)>;

    static AudioPlaybackLog& Current();

    void SetWriter(Writer writer) { m_writer = std::move(writer); }
    bool enabled() const { return static_cast<bool>(m_writer); }
    // Writes the time stamp, a blank and `what`.
    void Note(const std::string& what) const;

private:
    Writer m_writer;
};

} // namespace kelvane
