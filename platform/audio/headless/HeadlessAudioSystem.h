#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace kelvane {

class Time;

// The device-free audio back-end: sources keep time on the run's real clock, so a clip that does not
// loop ends after its length (divided by the pitch) exactly as on a device, and, when asked, every
// change of what plays is recorded in order for tests to read.
class HeadlessAudioSystem final : public AudioSystem {
public:
    enum class EventKind : int { Play = 0, Pause = 1, UnPause = 2, Stop = 3 };
    struct Event {
        EventKind kind;
        std::string clip; // the clip's name
        int source;       // which source, numbered from 0 in creation order
        double time;      // seconds of real time since the run started
        bool operator==(const Event&) const = default;
    };

    // State the sources share with the system (and keep if the system goes first).
    struct Shared {
        double now = 0.0; // real time of the current frame, seconds
        bool record = true;
        int nextSourceId = 0;
        std::vector<Event> events;
    };

    HeadlessAudioSystem(const Time& time, std::string resourceDir, bool record = true);

    std::unique_ptr<AudioSource> CreateSource() override;
    bool hasDevice() const override { return false; }
    void BeginFrame() override;

    // What played, in order: Play always, Pause only of a playing source, UnPause only of a paused one,
    // Stop only of a playing or paused one.
    const std::vector<Event>& events() const { return m_shared->events; }
    void ClearEvents() { m_shared->events.clear(); }
    static const char* KindName(EventKind kind);

    // A source that keeps time on `shared`; also the stand-in when a device runs out of voices.
    static std::unique_ptr<AudioSource> MakeSource(std::shared_ptr<Shared> shared);

protected:
    void Upload(AudioClip&) override {}

private:
    const Time& m_time;
    std::shared_ptr<Shared> m_shared;
};

} // namespace kelvane
