#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioSystem.h"

namespace kelvane {

struct OpenAlDevice;

// The desktop (and Android) audio back-end on OpenAL Soft: one device, one context, one OpenAL buffer
// per clip and one OpenAL source per AudioSource. Sounds are flat: every source plays at the listener.
class OpenAlAudioSystem final : public AudioSystem {
public:
    // Opens the named device (empty: the default one); null with `error` set when none can be opened.
    static std::unique_ptr<OpenAlAudioSystem> Open(std::string resourceDir, const std::string& deviceName,
                                                   std::string& error);
    ~OpenAlAudioSystem() override;

    // An OpenAL source; when the device has no voice left, one logged error and a silent source that
    // still keeps time, so the caller goes on.
    std::unique_ptr<AudioSource> CreateSource() override;
    bool hasDevice() const override { return true; }
    void BeginFrame() override;

protected:
    void Upload(AudioClip& clip) override;
    void Prepare(const AudioClip& clip) override;

private:
    OpenAlAudioSystem(std::string resourceDir, std::shared_ptr<OpenAlDevice> device);

    std::shared_ptr<OpenAlDevice> m_device;
};

} // namespace kelvane
