#pragma once
#include "platform/audio/AudioClip.h"

namespace kelvane {

// One voice of the audio back-end: plays one clip at a time, flat (no position in space).
// Made by AudioSystem::CreateSource and owned by whoever asked for it.
class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Changing the clip stops the source; setting the clip it already holds changes nothing.
    virtual void SetClip(AudioClipPtr clip) = 0;
    virtual const AudioClipPtr& clip() const = 0;
    // Gain, 0..1 (values outside are clamped).
    virtual void SetVolume(float volume) = 0;
    virtual float volume() const = 0;
    // Playback rate factor; 1 is the clip's own speed and pitch (kept in 0.01..4).
    virtual void SetPitch(float pitch) = 0;
    virtual float pitch() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool loop() const = 0;

    // Starts the clip from its beginning, also when it is playing or paused. Nothing without a clip.
    virtual void Play() = 0;
    // Back to the beginning, silent.
    virtual void Stop() = 0;
    // Holds the position; only a playing source pauses.
    virtual void Pause() = 0;
    // Goes on from the held position; only a paused source resumes.
    virtual void UnPause() = 0;
    // Playing now: false while paused, stopped, or once a clip that does not loop has ended.
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;
};

} // namespace kelvane
