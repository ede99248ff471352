/*
 * Turns the bytes of a WAV or Ogg file into a clip of 16-bit samples. Decode picks the format by
 * signature: a WAV is converted in full at once, while an Ogg clip keeps its compressed bytes
 * after a look at the headers. Such a clip goes from Waiting to Decoded inside samples(), or by
 * way of Decoding when DecodeInBackground came first. These const methods change mutable members
 * without a lock, so the calls that move a clip between states must not overlap.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <stb_vorbis.h>

#include <cstdlib>
#include <cstring>

#include "platform/objects/Log.h"

namespace kelvane {
namespace {

bool LooksLikeOgg(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 4) == "OggS"; }
bool LooksLikeWav(std::string_view bytes)
{
    // Bytes 4 to 7 hold the RIFF chunk size, which differs per file, so they are not compared.
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

// The whole body; empty when it is broken.
std::vector<std::int16_t> DecodeOggSamples(std::string_view bytes)
{
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    std::vector<std::int16_t> samples;
    // The frame count is per channel, so 1000 stereo frames give 2000 values; a failed decode
    // returns a negative count.
    if (frames > 0 && decoded) {
        samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    }
    // stb_vorbis allocates the output with malloc and leaves it to the caller; free accepts the
    // null left by a failure.
    std::free(decoded);
    return samples;
}

// Reads the headers only; the samples wait until they are needed.
std::shared_ptr<AudioClip> OpenOgg(const std::string& name, std::string_view bytes)
{
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis) {
        Log::Error("[AudioClip] '" + name + "' is not a mono or stereo Ogg Vorbis file it can decode");
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const unsigned int frames = stb_vorbis_stream_length_in_samples(vorbis);
    // The info is a copy and the length a plain number, so both outlive the decoder; decoding the
    // samples later opens a new one.
    stb_vorbis_close(vorbis);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0 || frames == 0) {
        Log::Error("[AudioClip] '" + name + "' is not a mono or stereo Ogg Vorbis file it can decode");
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, info.channels, static_cast<int>(info.sample_rate), frames,
                                       std::string(bytes));
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& name, std::string_view bytes)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw even when loading fails, so it is not closed here on either path.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
        Log::Error("[AudioClip] '" + name + "' is not a WAV file it can read: " + SDL_GetError());
        return nullptr;
    }
    // Everything becomes signed 16-bit, at most two channels, at the file's own rate.
    const Uint8 channels = wav.channels > 2 ? 2 : wav.channels;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, channels, wav.freq) < 0) {
        SDL_FreeWAV(buffer);
        Log::Error("[AudioClip] '" + name + "' has a sample format it cannot convert: " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and may need up to len_mult times the input on the way, so the buffer
    // is sized for that rather than for the result.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("[AudioClip] '" + name + "' could not be converted: " + SDL_GetError());
        return nullptr;
    }
    // The converted length can differ from the input: 4000 bytes of 8-bit mono become 8000 bytes,
    // which is 4000 samples.
    const std::size_t bytesOut = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<std::int16_t> samples(bytesOut / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<AudioClip>(name, channels, wav.freq, std::move(samples));
}

} // namespace

// The frame count is read from samples before it is moved away, which holds because m_frames is
// declared ahead of m_samples. 2000 values in 2 channels make 1000 frames.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : m_name(std::move(name)),
      m_channels(channels),
      m_sampleRate(sampleRate),
      m_frames(channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0),
      m_samples(std::move(samples))
{
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::size_t frames, std::string oggBytes)
    : m_name(std::move(name)),
      m_channels(channels),
      m_sampleRate(sampleRate),
      m_frames(frames),
      m_state(State::Waiting),
      m_oggBytes(std::move(oggBytes))
{
}

// A worker still decoding is waited for (the future's own destructor would too).
AudioClip::~AudioClip()
{
    // The future is not valid when no worker was started or when samples() has already taken its
    // result.
    if (m_worker.valid()) {
        m_worker.wait();
    }
}

void AudioClip::DecodeInBackground() const
{
    if (m_state != State::Waiting) {
        return;
    }
    m_state = State::Decoding;
    // The worker owns the compressed bytes and never touches the clip, so the members stay with
    // the calling threads and the result travels through the future alone.
    m_worker = std::async(std::launch::async, [bytes = std::move(m_oggBytes)] { return DecodeOggSamples(bytes); });
    m_oggBytes.clear();
}

const std::vector<std::int16_t>& AudioClip::samples() const
{
    if (m_state == State::Waiting) {
        m_samples = DecodeOggSamples(m_oggBytes);
        m_oggBytes.clear();
        m_oggBytes.shrink_to_fit();
    } else if (m_state == State::Decoding) {
        // Blocks until the worker is done, and leaves the future empty.
        m_samples = m_worker.get();
    }
    // Runs once per Ogg clip; a WAV clip starts out Decoded and skips it. The resize below pads or
    // cuts to the header length: a stereo body that yields 900 of 1000 frames grows from 1800 to
    // 2000 values, the rest zero, which is silence.
    if (m_state != State::Decoded) {
        m_state = State::Decoded;
        if (m_samples.empty()) {
            Log::Error("[AudioClip] '" + m_name + "' is not a mono or stereo Ogg Vorbis file it can decode");
        }
        // The length stays the one the headers gave, so a source keeps the same time whatever it heard.
        m_samples.resize(m_frames * static_cast<std::size_t>(m_channels));
    }
    return m_samples;
}

// The leading bytes decide the format, not the name, which serves the logs and the clip itself.
std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, std::string_view bytes)
{
    if (LooksLikeOgg(bytes)) {
        return OpenOgg(name, bytes);
    }
    if (LooksLikeWav(bytes)) {
        return DecodeWav(name, bytes);
    }
    Log::Error("[AudioClip] '" + name + "' is neither a WAV nor an Ogg file");
    return nullptr;
}

} // namespace kelvane
