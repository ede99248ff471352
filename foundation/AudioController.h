#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameMusic.h"
#include "foundation/GameSound.h"
#include "foundation/PersistentSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

// Plays the background music and the short effects and voices, for the whole run (music goes on
// across scene changes). Effects play on a pool of sources that grows when every source is busy and
// never shrinks; music on one looping source. The three audio settings are read at the moment of
// playing. The clips, volumes and the pool start size are configuration set before the object wakes
// (BuildAudioController fills them from data/audio.json and the generated clips).
class AudioController : public PersistentSingleton<AudioController> {
public:
    struct MusicTrack {
        AudioClipPtr clip;
        float volume = 1.0f; // 0..1
    };

    // Seconds of game time, or of real time while the game time stands still.
    static constexpr float MUSIC_FADEOUT_DURATION = 1.0f;

    int audioSourcePoolStartSize = 4;
    // Indexed by level across worlds (see Play(GameMusic)); repeats when there are fewer tracks than levels.
    std::vector<MusicTrack> levelMusicTracks;
    MusicTrack mainMenuMusic;
    MusicTrack levelClearedMusic;

    // One clip per GameSound, named like the value.
    AudioClipPtr OnTeleport, OnDetonateSwitch, OnPressSwitch, OnReachMediumSpeed, OnReachMaxSpeed, CoinSpawn,
        CoinPickup, Electricity, LaserBeam, OnPowerUpSpawn, OnBigBallHitBrick, OnHitBrick, OnBrickExplode,
        OnHitInvisibleBrick, OnHitUnbreakableBrick, OnHitWall, OnHitPaddle, OnHitPaddleHighSpeed, OnBallLost,
        OnShootBall, OnPause, OnComboMessage, OnClickButton, OnSelectButton, OnChangeWorld,
        OnOpenLevelSelectionMenu;

    float comboVoicesVolume = 1.0f; // 0..1
    // The spoken combo praises, by combo message index.
    std::vector<AudioClipPtr> comboVoices;

    // The field holding `sound`'s clip; null for None or a value outside the enumeration.
    static AudioClipPtr AudioController::*ClipField(GameSound sound);

    // Changes the background music. MainMenu when the main menu starts, LevelStart when a level starts,
    // LevelCleared with the level-cleared menu, None with `fadeout` at game over.
    void Play(GameMusic gameMusic, bool fadeout);
    // An effect by name; nothing for None or while sound effects are off. With `allowSimultaneousPlayback`
    // false a source already playing the clip restarts it instead of a second one overlapping.
    void Play(GameSound gameSound, bool allowSimultaneousPlayback = false);
    // A menu's own clip as an effect, at volume 1, while sound effects are on.
    void Play(const AudioClipPtr& audioClip, bool allowSimultaneousPlayback = false);
    // A clip at comboVoicesVolume while voices are on.
    void PlayVoice(const AudioClipPtr& audioClip, bool allowSimultaneousPlayback = false);
    // The combo voice at `index` (0 .. GetComboVoicesSize() - 1); called when a combo message flies.
    void PlayComboVoice(int index);
    int GetComboVoicesSize() const { return static_cast<int>(comboVoices.size()); }
    // Stops the pooled source playing that effect's clip, if any.
    void Stop(GameSound gameSound);
    // Called by the ball controller as the balls speed up.
    void SetMusicPitch(float pitch);

    // Called by the game manager when play pauses; `fromApplicationPause` when the app went to the
    // background, where the pause waits two frames.
    void OnPauseGame(bool fromApplicationPause = false);
    // Called by the game manager when play resumes.
    void OnResumeGame();
    // Called when a paused level is left (restart or quit from the pause menu): the effects the pause
    // held are stopped, so they neither stay busy in the pool nor play again in the next level.
    void StopPausedEffects();
    // Called by the settings when the music switch really changes. While a level is being played the
    // change waits for the next resume.
    void OnChangeEnableMusic(bool enabled);

    // For the settings menu and tests.
    std::size_t poolSize() const { return m_audioSourcePool.size(); }
    const AudioSource* pooledSource(std::size_t index) const
    {
        return index < m_audioSourcePool.size() ? m_audioSourcePool[index].get() : nullptr;
    }
    const AudioSource* musicSource() const { return m_musicSource.get(); }
    bool isMusicFadingOut() const { return static_cast<bool>(m_fadeout); }

protected:
    void AwakeInstance() override;

private:
    AudioSource& GetAudioSource(const AudioClipPtr& limitedPlaybackClip);
    void PlayInternal(const AudioClipPtr& clip, bool allowSimultaneousPlayback, float volume);
    const MusicTrack* FindTrack(GameMusic gameMusic) const;
    const MusicTrack* CurrentLevelTrack() const;
    // Goes on from a pause, or starts the clip from the beginning; nothing when it already plays.
    void ResumeOrStartMusic();
    void PauseMusic();
    void StopMusic();
    void StopFadeOut();
    void PauseNow();
    Sequence FadeOutMusic();
    Sequence PauseAfterTwoFrames();
    bool Ready() const { return m_musicSource != nullptr; }

    std::vector<std::unique_ptr<AudioSource>> m_audioSourcePool; // creation order
    std::map<GameSound, AudioClipPtr> m_gameSoundDictionary;
    std::map<GameMusic, MusicTrack> m_gameMusicDictionary; // MainMenu and LevelCleared
    std::unique_ptr<AudioSource> m_musicSource;
    // The music was paused by the game (not stopped), so a resume goes on from where it was.
    bool m_musicPaused = false;
    SequenceHandle m_fadeout;
    SequenceHandle m_delayedPause;
};

} // namespace kelvane
