/*
 * Creates the run's single AudioController and fills it from the JSON configuration.
 * BuildAudioController makes the object inactive, lets Configure set the fields and load the
 * clips, and then activates it, because waking reads those fields. Problems with the configuration
 * are logged, and the controller is still returned.
 */
#include "foundation/AudioControllerBuilder.h"

#include <cstdio>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "foundation/AudioController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/storage/JsonDocument.h"
#include "platform/storage/JsonMembers.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

namespace kelvane {
namespace {

constexpr const char* CONFIG = "audio.json";

AudioController::MusicTrack LoadTrack(AudioSystem& audio, const nlohmann::json& entry)
{
    AudioController::MusicTrack track;
    const nlohmann::json* clip = JsonMembers::Find(entry, "clip");
    // A track without a clip name comes back with a null clip, which Play(GameMusic) later reports
    // and skips.
    if (!clip || !clip->is_string()) {
        Log::Error(std::string("[BuildAudioController] A music track in ") + CONFIG + " has no clip");
        return track;
    }
    track.clip = audio.LoadClip(clip->get<std::string>());
    track.volume = JsonMembers::Value(entry, "volume", 1.0f);
    return track;
}

void Configure(AudioController& controller, AudioSystem& audio, const nlohmann::json& config)
{
    controller.audioSourcePoolStartSize = JsonMembers::Value(config, "audioSourcePoolStartSize", 4);
    const std::string effects = JsonMembers::Value(config, "effectsFolder", std::string("audio/effects"));
    for (int i = 0; i < GAME_SOUND_COUNT; ++i) {
        const auto sound = static_cast<GameSound>(i);
        // ClipField returns a pointer to member, which is null outside the enumeration; the loop
        // bounds keep it valid here. The file name comes from GameSoundName, so renaming a sound
        // also changes the file looked for.
        controller.*AudioController::ClipField(sound) = audio.LoadClip(effects + "/" + GameSoundName(sound) + ".wav");
    }
    controller.mainMenuMusic = LoadTrack(audio, JsonMembers::Value(config, "mainMenuMusic", nlohmann::json()));
    controller.levelClearedMusic = LoadTrack(audio, JsonMembers::Value(config, "levelClearedMusic", nlohmann::json()));
    // At least 1, since 0 would drop every level track and a negative number would become a huge
    // count in the cast below.
    const int levelsPerTrack = std::max(1, JsonMembers::Value(config, "levelsPerTrack", 1));
    for (const auto& entry : JsonMembers::Value(config, "levelMusicTracks", nlohmann::json::array())) {
        const AudioController::MusicTrack track = LoadTrack(audio, entry);
        // Each track is repeated for consecutive levels, so the controller can index by level
        // alone. With levelsPerTrack 3 and tracks A and B the list is A A A B B B, and level index
        // 4 picks entry 3, the first B.
        controller.levelMusicTracks.insert(controller.levelMusicTracks.end(), static_cast<std::size_t>(levelsPerTrack),
                                           track);
    }
    controller.comboVoicesVolume = JsonMembers::Value(config, "comboVoicesVolume", 1.0f);
    const std::string voices = JsonMembers::Value(config, "comboVoicesFolder", std::string("audio/voices"));
    const int voiceCount = JsonMembers::Value(config, "comboVoicesCount", 0);
    for (int i = 0; i < voiceCount; ++i) {
        char name[32];
        // Index 7 gives "/combo_07.wav"; numbering starts at 0 to match the index PlayComboVoice
        // takes.
        std::snprintf(name, sizeof(name), "/combo_%02d.wav", i);
        controller.comboVoices.push_back(audio.LoadClip(voices + name));
    }
}

} // namespace

AudioController& BuildAudioController(Scene& scene)
{
    // A scene made again (the intro reloaded) finds the run's controller and loads nothing twice.
    if (AudioController::IsInstanced()) {
        return *AudioController::instance();
    }
    Runtime& run = Runtime::Current();
    GameObject& object = scene.CreateObject("AudioController");
    // Configured while asleep: the controller checks its clips when it wakes.
    object.SetActive(false);
    AudioController& controller = object.AddComponent<AudioController>();

    const std::optional<std::string> text = run.resources().LoadText(CONFIG);
    if (!text) {
        Log::Error(std::string("[BuildAudioController] ") + CONFIG + " not found in " + run.resources().folder());
    } else {
        std::string error;
        const std::optional<nlohmann::json> document = JsonDocument::Parse(*text, &error);
        try {
            if (!document) {
                // Thrown so that a parse failure and an exception from Configure end in the same
                // log line.
                throw std::runtime_error(error);
            }
            // Configure writes straight into the controller, so if it throws halfway, the fields
            // already set keep their new values and the rest keep their defaults.
            Configure(controller, AudioSystem::Of(run), *document);
        } catch (const std::exception& fault) {
            Log::Error(std::string("[BuildAudioController] ") + CONFIG + " is broken: " + fault.what());
        }
    }
    // Outside the try block, so the controller wakes even without a usable configuration; its
    // clips are then null and AwakeInstance warns about them.
    object.SetActive(true);
    return controller;
}

} // namespace kelvane
