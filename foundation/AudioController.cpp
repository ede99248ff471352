/*
 * Plays effects and voices through a pool of sources and music through one separate source.
 * AwakeInstance must run first: it creates the sources and copies the configured clips into the
 * dictionaries, and until the music source exists the playing, pausing and resuming calls return
 * at once. Effects and voices pass their own setting check, then meet in PlayInternal, which takes
 * a source from GetAudioSource. Music changes go through Play(GameMusic), while pausing, resuming
 * and the music switch share PauseMusic and ResumeOrStartMusic. Fade-out and delayed pause run as
 * sequences whose handles are kept, so a later call can cancel them.
 */
#include "foundation/AudioController.h"

#include <cstdio>

#include "foundation/AudioPlaybackLog.h"
#include "foundation/AudioSettings.h"
#include "foundation/PlaySession.h"
#include "platform/audio/AudioSystem.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

using ClipMember = AudioClipPtr AudioController::*;

// In GameSound order.
constexpr std::array<ClipMember, GAME_SOUND_COUNT> CLIP_FIELDS{
    &AudioController::OnTeleport,
    &AudioController::OnDetonateSwitch,
    &AudioController::OnPressSwitch,
    &AudioController::OnReachMediumSpeed,
    &AudioController::OnReachMaxSpeed,
    &AudioController::CoinSpawn,
    &AudioController::CoinPickup,
    &AudioController::Electricity,
    &AudioController::LaserBeam,
    &AudioController::OnPowerUpSpawn,
    &AudioController::OnBigBallHitBrick,
    &AudioController::OnHitBrick,
    &AudioController::OnBrickExplode,
    &AudioController::OnHitInvisibleBrick,
    &AudioController::OnHitUnbreakableBrick,
    &AudioController::OnHitWall,
    &AudioController::OnHitPaddle,
    &AudioController::OnHitPaddleHighSpeed,
    &AudioController::OnBallLost,
    &AudioController::OnShootBall,
    &AudioController::OnPause,
    &AudioController::OnComboMessage,
    &AudioController::OnClickButton,
    &AudioController::OnSelectButton,
    &AudioController::OnChangeWorld,
    &AudioController::OnOpenLevelSelectionMenu,
};

constexpr GameMusic CHECKED_MUSIC[] = {GameMusic::MainMenu, GameMusic::LevelCleared};

void Note(const std::string& what) { AudioPlaybackLog::Current().Note(what); }
// Effects play many times a second: their log line is only built while the log is written.
bool Noting() { return AudioPlaybackLog::Current().enabled(); }

std::string ClipName(const AudioClipPtr& clip) { return clip ? clip->name() : std::string("(none)"); }

} // namespace

// The enumeration value is the index into CLIP_FIELDS, so that table has to keep GameSound's
// order; a swapped pair would load and play the wrong clips without any error.
AudioClipPtr AudioController::*AudioController::ClipField(GameSound sound)
{
    const int value = static_cast<int>(sound);
    return value >= 0 && value < GAME_SOUND_COUNT ? CLIP_FIELDS[static_cast<std::size_t>(value)] : nullptr;
}

void AudioController::AwakeInstance()
{
    m_musicPaused = false;
    AudioSystem& audio = AudioSystem::Of(runtime());
    for (int i = 0; i < audioSourcePoolStartSize; ++i) {
        m_audioSourcePool.push_back(audio.CreateSource());
    }
    m_musicSource = audio.CreateSource();
    m_musicSource->SetLoop(true);

    // The clips are copied here, so a clip field assigned after waking does not change what
    // Play(GameSound) plays.
    for (int i = 0; i < GAME_SOUND_COUNT; ++i) {
        m_gameSoundDictionary[static_cast<GameSound>(i)] = this->*CLIP_FIELDS[static_cast<std::size_t>(i)];
    }
    // LevelStart has no entry, because its track depends on the level and FindTrack asks
    // CurrentLevelTrack for it each time.
    m_gameMusicDictionary[GameMusic::MainMenu] = mainMenuMusic;
    m_gameMusicDictionary[GameMusic::LevelCleared] = levelClearedMusic;

    for (const auto& [sound, clip] : m_gameSoundDictionary) {
        if (!clip) {
            Log::Warning("GameSound '" + GameSoundName(sound) + "' is null!");
        }
    }
    for (GameMusic music : CHECKED_MUSIC) {
        auto it = m_gameMusicDictionary.find(music);
        if (it == m_gameMusicDictionary.end() || !it->second.clip) {
            Log::Warning("GameMusic'" + GameMusicName(music) + "' is null!");
        }
    }
}

// Looks for a source already playing the given clip, then for an idle one, and otherwise grows the
// pool. A null argument skips the first search. The sources are held by unique_ptr, so a returned
// reference stays valid when the vector grows.
AudioSource& AudioController::GetAudioSource(const AudioClipPtr& limitedPlaybackClip)
{
    if (limitedPlaybackClip) {
        for (auto& source : m_audioSourcePool) {
            if (source->isPlaying() && source->clip() == limitedPlaybackClip) {
                return *source;
            }
        }
    }
    // A paused source is busy too: it goes on when play resumes.
    for (auto& source : m_audioSourcePool) {
        if (!source->isPlaying() && !source->isPaused()) {
            return *source;
        }
    }
    m_audioSourcePool.push_back(AudioSystem::Of(runtime()).CreateSource());
    Log::Warning("Adding new Audiosource to pool. New pool size:" + std::to_string(m_audioSourcePool.size()));
    return *m_audioSourcePool.back();
}

void AudioController::PlayInternal(const AudioClipPtr& clip, bool allowSimultaneousPlayback, float volume)
{
    AudioSource& source = GetAudioSource(allowSimultaneousPlayback ? nullptr : clip);
    source.SetClip(clip);
    source.SetVolume(volume);
    if (!allowSimultaneousPlayback) {
        // The source may still be playing this same clip, so it is stopped first to start over
        // from the beginning.
        source.Stop();
    }
    source.Play();
}

void AudioController::Play(GameSound gameSound, bool allowSimultaneousPlayback)
{
    if (!Ready() || gameSound == GameSound::None || !AudioSettings::EnableSoundFX()) {
        return;
    }
    auto it = m_gameSoundDictionary.find(gameSound);
    // AwakeInstance enters every value from 0 to GAME_SOUND_COUNT - 1, even those with a null
    // clip. A missing entry therefore means a value outside that range, and a null clip is
    // reported separately below.
    if (it == m_gameSoundDictionary.end()) {
        Log::Error("'" + GameSoundName(gameSound) + "' not found in m_gameSoundDictionary.");
        return;
    }
    if (!it->second) {
        Log::Warning("[Play] gameSound '" + GameSoundName(gameSound) + "' is null");
        return;
    }
    PlayInternal(it->second, allowSimultaneousPlayback, 1.0f);
    if (Noting()) {
        Note("effect " + GameSoundName(gameSound));
    }
}

void AudioController::Play(const AudioClipPtr& audioClip, bool allowSimultaneousPlayback)
{
    if (!Ready() || !AudioSettings::EnableSoundFX()) {
        return;
    }
    if (!audioClip) {
        Log::Warning("[Play] audioClip is null");
        return;
    }
    PlayInternal(audioClip, allowSimultaneousPlayback, 1.0f);
    if (Noting()) {
        Note("effect " + audioClip->name());
    }
}

void AudioController::PlayVoice(const AudioClipPtr& audioClip, bool allowSimultaneousPlayback)
{
    if (!Ready() || !AudioSettings::EnableVoices()) {
        return;
    }
    if (!audioClip) {
        Log::Warning("[PlayVoice] audioClip is null");
        return;
    }
    PlayInternal(audioClip, allowSimultaneousPlayback, comboVoicesVolume);
    if (Noting()) {
        Note("voice " + audioClip->name());
    }
}

void AudioController::PlayComboVoice(int index)
{
    if (index < 0 || index >= GetComboVoicesSize()) {
        Log::Error("[PlayComboVoice] Invalid index: " + std::to_string(index));
        return;
    }
    PlayVoice(comboVoices[static_cast<std::size_t>(index)], false);
}

void AudioController::Stop(GameSound gameSound)
{
    if (gameSound == GameSound::None) {
        return;
    }
    auto it = m_gameSoundDictionary.find(gameSound);
    if (it == m_gameSoundDictionary.end() || !it->second) {
        return;
    }
    // Stops the first match only; further copies started with allowSimultaneousPlayback play on.
    for (auto& source : m_audioSourcePool) {
        if (source->isPlaying() && source->clip() == it->second) {
            source->Stop();
            return;
        }
    }
}

const AudioController::MusicTrack* AudioController::CurrentLevelTrack() const
{
    if (levelMusicTracks.empty()) {
        return nullptr;
    }
    const PlaySession& session = PlaySession::Current();
    // World 1 level 1 is track 0; the tracks repeat in order.
    const int count = static_cast<int>(levelMusicTracks.size());
    // The second modulo keeps the index from going negative. With 3 tracks, level index 5 gives 4
    // % 3 = 1, and level index 0 gives -1, then 2, which is still a valid track.
    const int index = ((session.LevelIndex() - 1) % count + count) % count;
    return &levelMusicTracks[static_cast<std::size_t>(index)];
}

const AudioController::MusicTrack* AudioController::FindTrack(GameMusic gameMusic) const
{
    if (gameMusic == GameMusic::LevelStart) {
        return CurrentLevelTrack();
    }
    auto it = m_gameMusicDictionary.find(gameMusic);
    if (it == m_gameMusicDictionary.end()) {
        Log::Error("'" + GameMusicName(gameMusic) + "' not found in m_gameMusicDictionary.");
        return nullptr;
    }
    return &it->second;
}

void AudioController::Play(GameMusic gameMusic, bool fadeout)
{
    if (!Ready()) {
        return;
    }
    if (gameMusic == GameMusic::None) {
        StopFadeOut();
        if (fadeout) {
            m_fadeout = StartSequence(FadeOutMusic());
        } else {
            StopMusic();
        }
        return;
    }
    // A fade left running would go on lowering the new track's volume and finally stop it.
    StopFadeOut();
    const MusicTrack* track = FindTrack(gameMusic);
    if (!track || !track->clip) {
        Log::Warning("[Play] gameMusic'" + GameMusicName(gameMusic) + "' is null");
        return;
    }
    m_musicSource->SetVolume(track->volume);
    m_musicSource->SetClip(track->clip);
    // SetMusicPitch may have changed the pitch during the previous track, and the source is shared
    // by all music.
    m_musicSource->SetPitch(1.0f);
    m_musicSource->Stop();
    m_musicPaused = false;
    // With music off the clip is still set on the source, so ResumeOrStartMusic can start it once
    // music is switched on.
    const bool on = AudioSettings::EnableMusic();
    if (on) {
        m_musicSource->Play();
    }
    Note("music " + GameMusicName(gameMusic) + " " + track->clip->name() + (on ? "" : " (music off)"));
}

void AudioController::SetMusicPitch(float pitch)
{
    // An unchanged pitch returns early, so repeated calls with the same value add no log lines.
    if (!Ready() || pitch == m_musicSource->pitch()) {
        return;
    }
    m_musicSource->SetPitch(pitch);
    char text[48];
    std::snprintf(text, sizeof(text), "music pitch %.2f", static_cast<double>(m_musicSource->pitch()));
    Note(text);
}

void AudioController::OnPauseGame(bool fromApplicationPause)
{
    if (!Ready()) {
        return;
    }
    if (fromApplicationPause) {
        // A second request replaces the first and restarts the two-frame wait, so two delayed
        // pauses never run side by side.
        StopSequence(m_delayedPause);
        m_delayedPause = StartSequence(PauseAfterTwoFrames());
        return;
    }
    PauseNow();
}

Sequence AudioController::PauseAfterTwoFrames()
{
    co_await NextFrame();
    co_await NextFrame();
    // The handle is cleared before pausing, so a later resume does not try to stop a sequence that
    // is already done.
    m_delayedPause = {};
    PauseNow();
}

void AudioController::PauseNow()
{
    // The running effects are paused before OnPause is played, otherwise the pause sound would be
    // held too. Paused sources count as busy, so if all 4 sources of a pool are paused here, the
    // sound gets a fifth.
    for (auto& source : m_audioSourcePool) {
        if (source->isPlaying()) {
            source->Pause();
        }
    }
    Play(GameSound::OnPause);
    PauseMusic();
}

void AudioController::StopPausedEffects()
{
    for (auto& source : m_audioSourcePool) {
        if (source->isPaused()) {
            source->Stop();
        }
    }
}

void AudioController::OnResumeGame()
{
    if (!Ready()) {
        return;
    }
    // A resume that comes before a delayed pause has happened cancels it.
    StopSequence(m_delayedPause);
    m_delayedPause = {};
    for (auto& source : m_audioSourcePool) {
        source->UnPause();
    }
    // With music off the source stays paused and m_musicPaused stays set, so switching music on
    // later can still continue from the same place.
    if (AudioSettings::EnableMusic()) {
        ResumeOrStartMusic();
    }
}

void AudioController::OnChangeEnableMusic(bool enabled)
{
    if (!Ready() || PlaySession::Current().gameManagerExists) {
        return;
    }
    if (enabled) {
        ResumeOrStartMusic();
    } else {
        PauseMusic();
    }
}

// Needs a clip on the source: Play(GameMusic) leaves one there even with music off, and StopMusic
// removes it.
void AudioController::ResumeOrStartMusic()
{
    if (m_musicSource->isPlaying() || !m_musicSource->clip()) {
        return;
    }
    // Play(GameMusic) and StopMusic clear m_musicPaused, so a newly chosen track starts from its
    // beginning instead of being taken for a paused one.
    if (m_musicPaused && m_musicSource->isPaused()) {
        m_musicPaused = false;
        m_musicSource->UnPause();
        Note("music resume");
        return;
    }
    m_musicPaused = false;
    m_musicSource->Play();
    Note("music start " + ClipName(m_musicSource->clip()));
}

void AudioController::PauseMusic()
{
    if (m_musicSource->isPlaying()) {
        m_musicSource->Pause();
        m_musicPaused = true;
        Note("music pause");
    }
}

void AudioController::StopMusic()
{
    const bool hadClip = m_musicSource->clip() != nullptr;
    m_musicSource->Stop();
    // Without a clip ResumeOrStartMusic returns early; if it were kept, a resume or the music
    // switch would start the stopped track again.
    m_musicSource->SetClip(nullptr);
    // Stopped, not paused: a later resume has nothing to go on from.
    m_musicPaused = false;
    if (hadClip) {
        Note("music stop");
    }
}

void AudioController::StopFadeOut()
{
    if (m_fadeout) {
        StopSequence(m_fadeout);
        m_fadeout = {};
    }
}

// Lowers the volume a little each frame, from the volume at the start: 0.8 at t = 0.25 becomes
// 0.6. The source is left at a low volume afterwards, which does no harm because Play(GameMusic)
// sets the volume again.
Sequence AudioController::FadeOutMusic()
{
    Note("music fade-out");
    const float startVolume = m_musicSource->volume();
    float t = 0.0f; // fraction of the fade
    while (t < 1.0f) {
        m_musicSource->SetVolume(startVolume * (1.0f - t));
        co_await NextFrame();
        // While the game time stands still (paused) the fade goes on in real time.
        float step = time().deltaTime();
        // A zero step would leave t where it is, and the loop would not end while the game is
        // paused.
        if (step == 0.0f) {
            step = time().unscaledDeltaTime();
        }
        t += step / MUSIC_FADEOUT_DURATION;
    }
    // Clearing the handle makes isMusicFadingOut false and leaves StopFadeOut nothing to stop.
    m_fadeout = {};
    StopMusic();
}

} // namespace kelvane
