#include "platform/audio/openal/OpenAlAudioSystem.h"

#include <al.h>
#include <alc.h>

#include <SDL.h>

#include <algorithm>
#include "platform/storage/Paths.h"

#include "platform/objects/Log.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"

namespace kelvane {

// The device and its context. Shared by the system, every source and every clip buffer, so whichever
// of them goes last closes the device.
struct OpenAlDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Time for the stand-in sources made when the device runs out of voices.
    std::shared_ptr<HeadlessAudioSystem::Shared> fallbackClock = std::make_shared<HeadlessAudioSystem::Shared>();
    bool warnedOutOfSources = false;

    ~OpenAlDevice()
    {
        alcMakeContextCurrent(nullptr);
        if (context) {
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
    }
};

namespace {

struct OpenAlBuffer final : AudioClip::BackendBuffer {
    OpenAlBuffer(std::shared_ptr<OpenAlDevice> owner, ALuint buffer) : device(std::move(owner)), id(buffer) {}
    ~OpenAlBuffer() override { alDeleteBuffers(1, &id); }
    std::shared_ptr<OpenAlDevice> device;
    ALuint id;
};

// Gives the device its copy of the clip's samples (decoding them first if they still wait).
void UploadClip(const std::shared_ptr<OpenAlDevice>& device, const AudioClip& clip)
{
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip.samples().data(),
                 static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t)), clip.sampleRate());
    if (const ALenum status = alGetError(); status != AL_NO_ERROR) {
        Log::Error("[OpenAlAudioSystem] Clip '" + clip.name() + "' could not be given to the device (OpenAL error " +
                   std::to_string(status) + ")");
        alDeleteBuffers(1, &buffer);
        return;
    }
    clip.SetBackendBuffer(std::make_unique<OpenAlBuffer>(device, buffer));
}

class OpenAlAudioSource final : public AudioSource {
public:
    OpenAlAudioSource(std::shared_ptr<OpenAlDevice> device, ALuint source) : m_device(std::move(device)), m_source(source)
    {
        // Flat sound: at the listener, with no distance fall-off.
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    ~OpenAlAudioSource() override
    {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
    }

    void SetClip(AudioClipPtr clip) override
    {
        if (clip == m_clip) {
            return;
        }
        // OpenAL refuses a new buffer on a source that plays.
        alSourceStop(m_source);
        ALuint buffer = 0;
        if (clip) {
            if (!clip->backendBuffer() && !clip->decoded()) {
                UploadClip(m_device, *clip); // a clip whose samples waited: its first play
            }
            if (auto* own = dynamic_cast<OpenAlBuffer*>(clip->backendBuffer())) {
                buffer = own->id;
            } else {
                Log::Error("[OpenAlAudioSource] Clip '" + clip->name() + "' was not loaded by the audio system");
            }
        }
        alSourcei(m_source, AL_BUFFER, static_cast<ALint>(buffer));
        m_clip = std::move(clip);
    }
    const AudioClipPtr& clip() const override { return m_clip; }
    void SetVolume(float volume) override
    {
        m_volume = std::clamp(volume, 0.0f, 1.0f);
        alSourcef(m_source, AL_GAIN, m_volume);
    }
    float volume() const override { return m_volume; }
    void SetPitch(float pitch) override
    {
        m_pitch = std::clamp(pitch, 0.01f, 4.0f);
        alSourcef(m_source, AL_PITCH, m_pitch);
    }
    float pitch() const override { return m_pitch; }
    void SetLoop(bool loop) override
    {
        m_loop = loop;
        alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    bool loop() const override { return m_loop; }

    void Play() override
    {
        if (m_clip) {
            alSourcePlay(m_source); // restarts a playing or paused source from the beginning
        }
    }
    void Stop() override { alSourceStop(m_source); }
    void Pause() override
    {
        if (State() == AL_PLAYING) {
            alSourcePause(m_source);
        }
    }
    void UnPause() override
    {
        if (State() == AL_PAUSED) {
            alSourcePlay(m_source); // from a paused state OpenAL goes on from the held position
        }
    }
    bool isPlaying() const override { return State() == AL_PLAYING; }
    bool isPaused() const override { return State() == AL_PAUSED; }

private:
    ALint State() const
    {
        ALint state = AL_INITIAL;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        return state;
    }

    std::shared_ptr<OpenAlDevice> m_device;
    ALuint m_source;
    AudioClipPtr m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
};

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA's library prints its own lines (a missing card, an unknown PCM) to stderr while OpenAL probes it.
// OpenAL loads it at run time, so it is loaded first here with a handler that keeps quiet; the handle
// is kept for the process, as OpenAL's own is.
void IgnoreAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaChatter()
{
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void* const library = SDL_LoadObject("libasound.so.2");
    if (!library) {
        return;
    }
    if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(library, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaLine);
    }
}
#else
void SilenceAlsaChatter() {}
#endif

} // namespace

std::unique_ptr<OpenAlAudioSystem> OpenAlAudioSystem::Open(std::string resourceDir, const std::string& deviceName,
                                                           std::string& error)
{
    // A missing device is reported once, by the caller, in the game's own log; the library keeps quiet
    // unless the user asked it to speak.
    SDL_setenv("ALSOFT_LOGLEVEL", "0", 0);
    SilenceAlsaChatter();
    auto device = std::make_shared<OpenAlDevice>();
    device->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device->device) {
        error = deviceName.empty() ? "no default device" : "no device named '" + deviceName + "'";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        error = "the device refused a context";
        return nullptr;
    }
    alGetError();
    return std::unique_ptr<OpenAlAudioSystem>(new OpenAlAudioSystem(std::move(resourceDir), std::move(device)));
}

OpenAlAudioSystem::OpenAlAudioSystem(std::string resourceDir, std::shared_ptr<OpenAlDevice> device)
    : AudioSystem(std::move(resourceDir)), m_device(std::move(device))
{
}

OpenAlAudioSystem::~OpenAlAudioSystem() = default;

std::unique_ptr<AudioSource> OpenAlAudioSystem::CreateSource()
{
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!m_device->warnedOutOfSources) {
            m_device->warnedOutOfSources = true;
            Log::Error("[OpenAlAudioSystem] The sound device has no voice left; further sources are silent");
        }
        return HeadlessAudioSystem::MakeSource(m_device->fallbackClock);
    }
    return std::make_unique<OpenAlAudioSource>(m_device, source);
}

void OpenAlAudioSystem::BeginFrame()
{
    // Silent stand-ins keep wall-clock time, like the device does.
    m_device->fallbackClock->now = MonotonicSeconds();
}

void OpenAlAudioSystem::Upload(AudioClip& clip) { UploadClip(m_device, clip); }

void OpenAlAudioSystem::Prepare(const AudioClip& clip) { clip.DecodeInBackground(); }

} // namespace kelvane
