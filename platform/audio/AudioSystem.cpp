/*
 * Loads clips from files or memory and picks the back-end a run plays through. LoadClip reads the
 * whole file, has AudioClip::Decode make a clip of it, and hands that to the back-end by Upload or
 * Prepare. Of and CreateForPlatform both fall back to the headless system, so callers get a
 * service even without a sound device.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <optional>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/audio/openal/OpenAlAudioSystem.h"

namespace kelvane {
namespace {

// Whole-file read through SDL, which also reaches the packaged assets on Android.
std::optional<std::string> ReadAll(const std::string& path)
{
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    std::size_t got = 0;
    // Reading until nothing more comes needs no file size in advance; with full reads, 20000 bytes
    // arrive as 16384 and then 3616.
    while ((got = SDL_RWread(rw, chunk, 1, sizeof(chunk))) > 0) {
        bytes.append(chunk, got);
    }
    SDL_RWclose(rw);
    return bytes;
}

} // namespace

AudioClipPtr AudioSystem::LoadClip(const std::string& resourceName)
{
    const std::string path = m_resourceDir.empty() ? resourceName : m_resourceDir + "/" + resourceName;
    std::optional<std::string> bytes = ReadAll(path);
    if (!bytes) {
        Log::Error("[AudioSystem] Clip not found: " + path);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = AudioClip::Decode(resourceName, *bytes);
    if (!clip) {
        return nullptr;
    }
    // A WAV arrives decoded and is handed over now. An Ogg still waits, and the OpenAL Upload
    // would ask for its samples and so decode it on this thread.
    if (clip->decoded()) {
        Upload(*clip);
    } else {
        Prepare(*clip);
    }
    return clip;
}

AudioClipPtr AudioSystem::CreateClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
{
    // The samples must be interleaved; the clip derives its frame count from their number and the
    // channels.
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, std::move(samples));
    Upload(*clip);
    return clip;
}

AudioSystem& AudioSystem::Of(Runtime& runtime)
{
    if (AudioSystem* system = runtime.GetSystem<AudioSystem>()) {
        return *system;
    }
    // The record argument is left at its default, so this fallback records events, unlike the one
    // CreateForPlatform makes.
    return runtime.AddSystem<AudioSystem>(
        std::make_unique<HeadlessAudioSystem>(runtime.time(), runtime.resources().folder()));
}

std::unique_ptr<AudioSystem> AudioSystem::CreateForPlatform(Runtime& runtime, bool headless,
                                                            const std::string& deviceName)
{
    const std::string& resourceDir = runtime.resources().folder();
    if (!headless) {
        std::string error;
        if (auto openAl = OpenAlAudioSystem::Open(resourceDir, deviceName, error)) {
            return openAl;
        }
        Log::Warning("[Audio] No sound device could be opened (" + error + "); the game runs without sound");
    }
    // A long run records nothing: the recording is for tests that ask for it.
    return std::make_unique<HeadlessAudioSystem>(runtime.time(), resourceDir, false);
}

} // namespace kelvane
