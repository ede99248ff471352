/*
 * Keeps playback time for sources that make no sound. BeginFrame copies the run's unscaled time
 * into the Shared block, and each source works out its position from that clock when asked, so
 * positions move in frame steps. Nothing signals the end of a clip: isPlaying compares position
 * and length. When recording is on, changes are appended to the event list in Shared.
 */
#include "platform/audio/headless/HeadlessAudioSystem.h"

#include <algorithm>

#include "platform/objects/Time.h"

namespace kelvane {
namespace {

// While playing, the position is m_position plus the time since m_anchor times the pitch. A method
// that changes the rate or the state has to settle these two fields as well, or time is lost or
// counted twice.
class HeadlessAudioSource final : public AudioSource {
public:
    // The id is read through m_shared, as the parameter has been moved from; m_shared must
    // therefore stay declared before m_id.
    explicit HeadlessAudioSource(std::shared_ptr<HeadlessAudioSystem::Shared> shared)
        : m_shared(std::move(shared)), m_id(m_shared->nextSourceId++)
    {
    }

    void SetClip(AudioClipPtr clip) override
    {
        if (clip == m_clip) {
            return;
        }
        // Stopping comes before the swap so that the Stop event carries the old clip's name.
        Stop();
        m_clip = std::move(clip);
    }
    const AudioClipPtr& clip() const override { return m_clip; }
    void SetVolume(float volume) override { m_volume = std::clamp(volume, 0.0f, 1.0f); }
    float volume() const override { return m_volume; }
    void SetPitch(float pitch) override
    {
        // The position so far was covered at the old rate.
        m_position = Position();
        // The new rate counts from here: 2 seconds at pitch 1, then 3 at pitch 2, give 2 + 3 * 2 =
        // 8. With the old anchor the first 2 seconds would count again.
        m_anchor = m_shared->now;
        m_pitch = std::clamp(pitch, 0.01f, 4.0f);
    }
    float pitch() const override { return m_pitch; }
    void SetLoop(bool loop) override { m_loop = loop; }
    bool loop() const override { return m_loop; }

    void Play() override
    {
        if (!m_clip) {
            return;
        }
        m_state = State::Playing;
        m_position = 0.0;
        m_anchor = m_shared->now;
        // Restarting a source that already plays records another Play with no Stop in between.
        Record(HeadlessAudioSystem::EventKind::Play);
    }
    void Stop() override
    {
        // This has to be asked before the state changes. A clip that has run out no longer counts
        // as playing, though m_state still says so, and records no Stop.
        if (isPlaying() || m_state == State::Paused) {
            Record(HeadlessAudioSystem::EventKind::Stop);
        }
        m_state = State::Stopped;
        m_position = 0.0;
    }
    void Pause() override
    {
        if (!isPlaying()) {
            return;
        }
        // Position() adds elapsed time only in the Playing state, so it is taken before the switch
        // to Paused.
        m_position = Position();
        m_state = State::Paused;
        Record(HeadlessAudioSystem::EventKind::Pause);
    }
    void UnPause() override
    {
        if (m_state != State::Paused) {
            return;
        }
        m_state = State::Playing;
        // Time spent paused is left out: held at 2 seconds and resumed at time 10, a source at
        // pitch 1 stands at 3 when the clock reads 11.
        m_anchor = m_shared->now;
        Record(HeadlessAudioSystem::EventKind::UnPause);
    }
    bool isPlaying() const override
    {
        // A 4-second clip at pitch 2 ends 2 seconds after Play. With looping on, the position is
        // not compared at all and simply keeps growing.
        return m_state == State::Playing && m_clip && (m_loop || Position() < m_clip->length());
    }
    bool isPaused() const override { return m_state == State::Paused; }

private:
    enum class State : int { Stopped = 0, Playing = 1, Paused = 2 };

    // Seconds into the clip.
    double Position() const
    {
        if (m_state != State::Playing) {
            return m_position;
        }
        return m_position + (m_shared->now - m_anchor) * m_pitch;
    }
    void Record(HeadlessAudioSystem::EventKind kind)
    {
        if (m_shared->record) {
            // The event stores the name by value, so it stays readable after the clip is gone.
            m_shared->events.push_back({kind, m_clip ? m_clip->name() : std::string(), m_id, m_shared->now});
        }
    }

    std::shared_ptr<HeadlessAudioSystem::Shared> m_shared;
    int m_id;
    AudioClipPtr m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    State m_state = State::Stopped;
    double m_position = 0.0; // seconds into the clip at m_anchor
    double m_anchor = 0.0;   // real time the position was taken, seconds
};

} // namespace

HeadlessAudioSystem::HeadlessAudioSystem(const Time& time, std::string resourceDir, bool record)
    : AudioSystem(std::move(resourceDir)), m_time(time), m_shared(std::make_shared<Shared>())
{
    m_shared->record = record;
    // Sources started before the first BeginFrame need a valid clock too; from 0, the first update
    // would jump them ahead by the run's whole time so far.
    m_shared->now = m_time.unscaledTime();
}

std::unique_ptr<AudioSource> HeadlessAudioSystem::CreateSource() { return MakeSource(m_shared); }

std::unique_ptr<AudioSource> HeadlessAudioSystem::MakeSource(std::shared_ptr<Shared> shared)
{
    return std::make_unique<HeadlessAudioSource>(std::move(shared));
}

// The clock holds still within a frame, so sources started in the same frame share one anchor.
void HeadlessAudioSystem::BeginFrame() { m_shared->now = m_time.unscaledTime(); }

const char* HeadlessAudioSystem::KindName(EventKind kind)
{
    switch (kind) {
    case EventKind::Play: return "Play";
    case EventKind::Pause: return "Pause";
    case EventKind::UnPause: return "UnPause";
    case EventKind::Stop: return "Stop";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

} // namespace kelvane
