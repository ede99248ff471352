#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A sound held in memory: 16-bit PCM, mono or stereo, decoded once from a WAV or Ogg file. Clips are
// shared (AudioClipPtr); a source holds the clip it plays, so a clip outlives every use of it. The audio
// back-end keeps its own copy of the samples (an OpenAL buffer) in `backendBuffer`.
class AudioClip {
public:
    // What a back-end attaches to a clip; released with the clip.
    struct BackendBuffer {
        virtual ~BackendBuffer() = default;
    };

    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // Decodes a whole WAV (any format SDL reads) or Ogg Vorbis file; logs "[AudioClip] ..." and gives null
    // when the bytes are neither or are broken. `name` names the clip in logs and recordings.
    static std::shared_ptr<AudioClip> Decode(const std::string& name, std::string_view bytes);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    // Interleaved samples, channels() per frame.
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    std::size_t frameCount() const { return m_channels > 0 ? m_samples.size() / static_cast<std::size_t>(m_channels) : 0; }
    // Seconds at pitch 1.
    double length() const { return m_sampleRate > 0 ? static_cast<double>(frameCount()) / m_sampleRate : 0.0; }

    BackendBuffer* backendBuffer() const { return m_backendBuffer.get(); }
    void SetBackendBuffer(std::unique_ptr<BackendBuffer> buffer) { m_backendBuffer = std::move(buffer); }

private:
    std::string m_name;
    int m_channels;
    int m_sampleRate;
    std::vector<std::int16_t> m_samples;
    std::unique_ptr<BackendBuffer> m_backendBuffer;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace kelvane
