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
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

std::shared_ptr<AudioClip> DecodeOgg(const std::string& name, std::string_view bytes)
{
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels < 1 || channels > 2 || rate <= 0) {
        std::free(decoded);
        Log::Error("[AudioClip] '" + name + "' is not a mono or stereo Ogg Vorbis file it can decode");
        return nullptr;
    }
    std::vector<std::int16_t> samples(decoded, decoded + static_cast<std::size_t>(frames) * channels);
    std::free(decoded);
    return std::make_shared<AudioClip>(name, channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& name, std::string_view bytes)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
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
    std::vector<Uint8> work(static_cast<std::size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("[AudioClip] '" + name + "' could not be converted: " + SDL_GetError());
        return nullptr;
    }
    const std::size_t bytesOut = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<std::int16_t> samples(bytesOut / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<AudioClip>(name, channels, wav.freq, std::move(samples));
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : m_name(std::move(name)), m_channels(channels), m_sampleRate(sampleRate), m_samples(std::move(samples))
{
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name, std::string_view bytes)
{
    if (LooksLikeOgg(bytes)) {
        return DecodeOgg(name, bytes);
    }
    if (LooksLikeWav(bytes)) {
        return DecodeWav(name, bytes);
    }
    Log::Error("[AudioClip] '" + name + "' is neither a WAV nor an Ogg file");
    return nullptr;
}

} // namespace kelvane
