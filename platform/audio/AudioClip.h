#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A sound held in memory: 16-bit PCM, mono or stereo, decoded once from a WAV or Ogg file. Clips are
// shared (AudioClipPtr); a source holds the clip it plays, so a clip outlives every use of it. The audio
// back-end keeps its own copy of the samples (an OpenAL buffer) in `backendBuffer`.
//
// An Ogg clip reads only its headers when it is made (channels, rate and length are known at once) and
// decodes its samples the first time they are asked for, or on a worker thread once DecodeInBackground
// is called; so a run that never plays it (headless, whose sources only keep time) never pays for it,
// and loading the clips stays off the way to the first frame.
class AudioClip {
public:
    // What a back-end attaches to a clip; released with the clip.
    struct BackendBuffer {
        virtual ~BackendBuffer() = default;
    };

    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
    // An Ogg file whose headers have been read: decoded when first needed.
    AudioClip(std::string name, int channels, int sampleRate, std::size_t frames, std::string oggBytes);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a whole WAV (any format SDL reads) or Ogg Vorbis file; logs "[AudioClip] ..." and gives null
    // when the bytes are neither or are broken. `name` names the clip in logs and recordings.
    static std::shared_ptr<AudioClip> Decode(const std::string& name, std::string_view bytes);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    // Interleaved samples, channels() per frame (decoded now if they are still waiting, or waits for the
    // worker). An Ogg body broken past its headers is logged then and gives no samples.
    const std::vector<std::int16_t>& samples() const;
    std::size_t frameCount() const { return m_frames; }
    bool decoded() const { return m_state == State::Decoded; }
    // Starts decoding on a worker thread (the windowed back-end asks for this; headless never does).
    void DecodeInBackground() const;
    // Seconds at pitch 1.
    double length() const { return m_sampleRate > 0 ? static_cast<double>(frameCount()) / m_sampleRate : 0.0; }

    BackendBuffer* backendBuffer() const { return m_backendBuffer.get(); }
    // A back-end may attach its copy at any time, at load or at the first play.
    void SetBackendBuffer(std::unique_ptr<BackendBuffer> buffer) const { m_backendBuffer = std::move(buffer); }

private:
    enum class State : int { Decoded = 0, Waiting = 1, Decoding = 2 };

    std::string m_name;
    int m_channels;
    int m_sampleRate;
    std::size_t m_frames;
    mutable State m_state = State::Decoded;
    mutable std::vector<std::int16_t> m_samples;
    mutable std::string m_oggBytes;                        // while Waiting
    mutable std::future<std::vector<std::int16_t>> m_worker; // while Decoding
    mutable std::unique_ptr<BackendBuffer> m_backendBuffer;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace kelvane
