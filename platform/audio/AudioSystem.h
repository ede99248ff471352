#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/System.h"

namespace kelvane {

class Runtime;

// The engine's audio service: loads clips and makes sources. The desktop back-end plays through OpenAL
// Soft; the device-free one (headless runs, tests, a machine with no sound device) keeps time and
// records what played. Game code reaches it with AudioSystem::Of(runtime) and includes only this header.
class AudioSystem : public System {
public:
    // A clip from the installed data folder ("audio/effects/OnHitBrick.wav"); null, logged, when the
    // file is missing or cannot be decoded.
    AudioClipPtr LoadClip(const std::string& resourceName);
    // A clip from samples already in memory (tests, generated sounds).
    AudioClipPtr CreateClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
    // A new stopped source with volume 1, pitch 1, no loop and no clip. Never null.
    virtual std::unique_ptr<AudioSource> CreateSource() = 0;
    // False when this back-end plays to no sound device.
    virtual bool hasDevice() const = 0;

    // The run's audio system; when the app added none, a device-free one is added on first use, so
    // callers never meet a missing service.
    static AudioSystem& Of(Runtime& runtime);

    // The back-end the app uses: device-free when headless; otherwise OpenAL on the default device, or,
    // when no device can be opened, one warning and the device-free back-end (the game goes on silent).
    // `deviceName` picks an OpenAL device by name (empty: the default).
    static std::unique_ptr<AudioSystem> CreateForPlatform(Runtime& runtime, bool headless,
                                                         const std::string& deviceName = "");

protected:
    explicit AudioSystem(std::string resourceDir) : m_resourceDir(std::move(resourceDir)) {}
    // Gives the back-end its copy of a freshly decoded clip.
    virtual void Upload(AudioClip& clip) = 0;
    // A loaded clip whose samples are not decoded yet (Ogg): the back-end may start decoding it now, and
    // takes its copy at the clip's first play at the latest. The device-free back-end never needs them.
    virtual void Prepare(const AudioClip& /*clip*/) {}

private:
    std::string m_resourceDir;
};

} // namespace kelvane
