/*
 * Checks which source AudioController picks, what it plays there and what it logs, using an audio
 * system that records events. Each test builds a controller with MakeController, drives it with
 * play, stop, pause and switch calls, often lets time pass with Frames, and then reads back the
 * sources, the recorded events or the log. Effects and combo voices share a pool that starts with
 * four sources, while music has a source of its own. The switches live in the run's preferences
 * and the current level in PlaySession, so both must be set before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/AudioController.h"
#include "foundation/AudioPlaybackLog.h"
#include "foundation/AudioSettings.h"
#include "foundation/PlaySession.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "support/RunFixture.h"

namespace kelvane {
namespace {

using Kind = HeadlessAudioSystem::EventKind;

// Source numbers in the recorded events follow creation order: 0 to 3 are the initial pool and 4
// is the music source. Tests use this to tell a restarted effect from one that took a new source.
class AudioControllerTest : public test::RunFixture {
protected:
    // The system is registered under the AudioSystem type, so the controller finds it as the
    // ordinary one. The downcast is valid because the object handed over on the next line is a
    // HeadlessAudioSystem, and it gives the tests access to the event list. This has to happen
    // before a controller wakes.
    AudioControllerTest()
        : audio(static_cast<HeadlessAudioSystem&>(run->AddSystem<AudioSystem>(
              std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder()))))
    {
    }

    AudioClipPtr Clip(const std::string& name, double seconds = 1.0)
    {
        // The sample count is the length times the rate of 1000 passed below, so 1.0 gives 1000
        // samples and 30.0 gives 30000. The constant value 1000 is enough, since the tests look at
        // clip names and playing states and not at the sound.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 1000);
        return audio.CreateClip(name, 1, 1000, std::move(samples));
    }

    // A controller with a one-second clip for every effect (named after it), music tracks and voices;
    // `change` edits that configuration before the controller wakes.
    AudioController& MakeController(const std::function<void(AudioController&)>& change = {})
    {
        GameObject& object = Make("AudioController");
        // An inactive object keeps the component from waking inside AddComponent. The clips must
        // be in place first, because waking is when missing ones are reported.
        object.SetActive(false);
        AudioController& controller = object.AddComponent<AudioController>();
        for (int i = 0; i < GAME_SOUND_COUNT; ++i) {
            const auto sound = static_cast<GameSound>(i);
            // ClipField returns a pointer to the member that holds this sound's clip, and the call
            // binds before the member access, so the loop fills each field without naming it.
            controller.*AudioController::ClipField(sound) = Clip(GameSoundName(sound));
        }
        // The menu, level-cleared and level tracks have different volumes (0.5, 0.7 and 0.4), so a
        // volume check also shows whose settings were applied.
        controller.mainMenuMusic = {Clip("menu", 30.0), 0.5f};
        controller.levelClearedMusic = {Clip("cleared", 8.0), 0.7f};
        for (int i = 0; i < 5; ++i) {
            controller.levelMusicTracks.push_back({Clip("track" + std::to_string(i), 30.0), 0.4f});
        }
        controller.comboVoicesVolume = 0.8f;
        for (int i = 0; i < 3; ++i) {
            controller.comboVoices.push_back(Clip("voice" + std::to_string(i)));
        }
        if (change) {
            change(controller);
        }
        object.SetActive(true);
        return controller;
    }

    void SetSwitch(const char* key, bool on) { run->preferences().SetInt(key, on ? 1 : 0); }

    // A negative source returns the events of all sources. Otherwise the list is filtered by
    // source but stays in recorded order, so a test can compare a whole sequence exactly.
    std::vector<std::pair<Kind, std::string>> Events(int source = -1) const
    {
        std::vector<std::pair<Kind, std::string>> seen;
        for (const auto& e : audio.events()) {
            if (source < 0 || e.source == source) {
                seen.emplace_back(e.kind, e.clip);
            }
        }
        return seen;
    }

    static constexpr int MUSIC_SOURCE = 4; // created after the four pooled sources

    HeadlessAudioSystem& audio;
};

TEST_F(AudioControllerTest, TheSameEffectTwiceRestartsOnItsSourceAndABusyPoolGrowsWithAWarning)
{
    AudioController& controller = MakeController();
    controller.Play(GameSound::OnHitBrick);
    // Six frames are a tenth of a second, so the one-second clip is still running and the second
    // Play has to stop it first. That is the Stop event expected below.
    Frames(6);
    controller.Play(GameSound::OnHitBrick);
    EXPECT_EQ(controller.poolSize(), 4u);
    EXPECT_EQ(Events(0), (std::vector<std::pair<Kind, std::string>>{
                             {Kind::Play, "OnHitBrick"}, {Kind::Stop, "OnHitBrick"}, {Kind::Play, "OnHitBrick"}}));
    EXPECT_FALSE(controller.pooledSource(1)->isPlaying());

    // These three fill sources 1 to 3 beside the brick sound on source 0, still without a warning.
    // The next effect finds all four busy and makes the pool grow.
    controller.Play(GameSound::OnHitWall);
    controller.Play(GameSound::OnHitPaddle);
    controller.Play(GameSound::CoinPickup);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    controller.Play(GameSound::OnBallLost);
    EXPECT_EQ(controller.poolSize(), 5u);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Adding new Audiosource to pool. New pool size:5"});
    // The argument here is a position in the pool, where 4 is the fifth pooled source. It is not
    // MUSIC_SOURCE, which numbers sources across the audio system.
    EXPECT_EQ(controller.pooledSource(4)->clip()->name(), "OnBallLost");

    // Once the clips have ended the pool is reused and never shrinks.
    Frames(70);
    // Seventy frames are about 1.17 seconds, longer than the clips, so the search finds source 0
    // free again although the pool now has five.
    controller.Play(GameSound::OnTeleport);
    EXPECT_EQ(controller.poolSize(), 5u);
    EXPECT_EQ(controller.pooledSource(0)->clip()->name(), "OnTeleport");
}

TEST_F(AudioControllerTest, SimultaneousPlaybackTakesAFreeSourceForTheSameClip)
{
    AudioController& controller = MakeController();
    // With true as second argument, a clip that is already playing is left alone and the next free
    // source is taken. Without it the second call would restart source 0, as the test above shows.
    controller.Play(GameSound::LaserBeam, true);
    controller.Play(GameSound::LaserBeam, true);
    EXPECT_TRUE(controller.pooledSource(0)->isPlaying());
    EXPECT_TRUE(controller.pooledSource(1)->isPlaying());
}

TEST_F(AudioControllerTest, MissingClipsAreNamedWhenItWakesAndSkippedWhenPlayed)
{
    AudioController& controller = MakeController([](AudioController& c) {
        c.OnTeleport = nullptr;
        c.OnOpenLevelSelectionMenu = nullptr;
        c.levelClearedMusic.clip = nullptr;
        c.levelMusicTracks.clear(); // LevelStart is not checked when waking
    });
    // The warnings come in a fixed order, effects before music, and the comparison is exact. An
    // additional check on waking, such as one for the emptied level tracks, would need a new entry
    // here.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"GameSound 'OnTeleport' is null!", "GameSound 'OnOpenLevelSelectionMenu' is null!",
                                        "GameMusic'LevelCleared' is null!"}));
    log.Clear();
    controller.Play(GameSound::OnTeleport);
    controller.Play(static_cast<GameSound>(42));
    controller.Play(GameMusic::LevelStart, false);
    controller.Play(GameMusic::LevelCleared, false);
    // An unknown music value logs two lines, one from the failed lookup and one for the null clip
    // that results. The unknown effect 42 above logs just the first kind.
    controller.Play(static_cast<GameMusic>(7), false);
    // There are three voices with indices 0 to 2, so 3 is the first one past the end and -1 lies
    // just below the start.
    controller.PlayComboVoice(3);
    controller.PlayComboVoice(-1);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[Play] gameSound 'OnTeleport' is null",
                               "'42' not found in m_gameSoundDictionary.",
                               "[Play] gameMusic'LevelStart' is null",
                               "[Play] gameMusic'LevelCleared' is null",
                               "'7' not found in m_gameMusicDictionary.",
                               "[Play] gameMusic'7' is null",
                               "[PlayComboVoice] Invalid index: 3",
                               "[PlayComboVoice] Invalid index: -1",
                           }));
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(AudioControllerTest, EachSwitchSilencesOnlyWhatItNames)
{
    struct Case {
        const char* off;
        bool effectPlays;
        bool voicePlays;
        bool musicPlays;
    };
    const Case cases[] = {
        {nullptr, true, true, true},
        {AudioSettings::PrefsKey_EnableSoundFX, false, true, true},
        {AudioSettings::PrefsKey_EnableVoices, true, false, true},
        {AudioSettings::PrefsKey_EnableMusic, true, true, false},
    };
    AudioController& controller = MakeController();
    for (const Case& c : cases) {
        for (const char* key : {AudioSettings::PrefsKey_EnableSoundFX, AudioSettings::PrefsKey_EnableVoices,
                                AudioSettings::PrefsKey_EnableMusic}) {
            // Each round writes all three switches, because the preferences keep the values of the
            // round before. A null `off` turns everything on. Comparing as std::string compares
            // the text of the keys and not their addresses.
            SetSwitch(key, c.off == nullptr || std::string(key) != c.off);
        }
        audio.ClearEvents();
        controller.Play(GameSound::OnClickButton);
        controller.PlayComboVoice(1);
        controller.Play(GameMusic::MainMenu, false);
        const std::string which = c.off ? c.off : "all on";
        const std::vector<std::pair<Kind, std::string>> effectPlayed{{Kind::Play, "OnClickButton"}};
        // With effects off, the voice lands on source 0 instead. Its events then name voice1,
        // which also counts as the effect not having played.
        EXPECT_EQ(Events(0) == effectPlayed, c.effectPlays) << which;
        // The voice takes the first free source: 1 while the effect occupies 0, otherwise 0.
        // Testing isPlaying first keeps clip() from being read on a silent source.
        EXPECT_EQ(controller.pooledSource(c.effectPlays ? 1 : 0)->isPlaying() &&
                      controller.pooledSource(c.effectPlays ? 1 : 0)->clip()->name() == "voice1",
                  c.voicePlays)
            << which;
        // The round with music off comes last, when the looping menu track of the earlier rounds
        // is still running. Play must therefore silence the music source and not merely skip
        // starting the track.
        EXPECT_EQ(controller.musicSource()->isPlaying(), c.musicPlays) << which;
        controller.Stop(GameSound::OnClickButton);
        Frames(70); // the voice ends
    }
    // The last round has effects on, so its voice used source 1, and that source still carries
    // comboVoicesVolume.
    EXPECT_FLOAT_EQ(controller.pooledSource(1)->volume(), 0.8f);
}

TEST_F(AudioControllerTest, StopEndsOnlyTheSourcePlayingThatEffect)
{
    AudioController& controller = MakeController();
    controller.Play(GameSound::Electricity);
    controller.Play(GameSound::LaserBeam);
    controller.Stop(GameSound::Electricity);
    // No source plays a sound for None, so this call must leave the laser running.
    controller.Stop(GameSound::None);
    EXPECT_FALSE(controller.pooledSource(0)->isPlaying());
    EXPECT_TRUE(controller.pooledSource(1)->isPlaying());
}

TEST_F(AudioControllerTest, MusicTurnedOffInTheMainMenuPausesAndTurnedOnGoesOnFromThere)
{
    AudioController& controller = MakeController();
    controller.Play(GameMusic::MainMenu, false);
    EXPECT_FLOAT_EQ(controller.musicSource()->volume(), 0.5f);
    EXPECT_TRUE(controller.musicSource()->loop());
    Frames(30);
    // Storing the preference does not touch the running music. The controller acts when
    // OnChangeEnableMusic is called, so both steps are needed, here and in the tests below.
    SetSwitch(AudioSettings::PrefsKey_EnableMusic, false);
    controller.OnChangeEnableMusic(false);
    EXPECT_FALSE(controller.musicSource()->isPlaying());
    Frames(30);
    SetSwitch(AudioSettings::PrefsKey_EnableMusic, true);
    controller.OnChangeEnableMusic(true);
    EXPECT_TRUE(controller.musicSource()->isPlaying());
    // A single Play followed by Pause and UnPause shows that the track keeps its position. A
    // restart would show up as a second Play.
    EXPECT_EQ(Events(MUSIC_SOURCE), (std::vector<std::pair<Kind, std::string>>{
                                        {Kind::Play, "menu"}, {Kind::Pause, "menu"}, {Kind::UnPause, "menu"}}));
}

TEST_F(AudioControllerTest, MusicTurnedOffDuringPlayTakesEffectAtTheResume)
{
    // While a game manager exists, a change of the music switch is held back until the resume.
    // With the flag false, as further down, it takes effect at once.
    PlaySession::Current().gameManagerExists = true;
    AudioController& controller = MakeController();
    controller.Play(GameMusic::LevelStart, false);
    controller.Play(GameSound::OnHitBrick);
    controller.OnPauseGame();
    EXPECT_FALSE(controller.musicSource()->isPlaying());
    EXPECT_TRUE(controller.pooledSource(0)->isPaused());
    // A paused source reports isPlaying as false, so being free has to mean neither playing nor
    // paused. Otherwise the pause sound would take source 0 and the brick sound could not go on
    // after the resume.
    EXPECT_EQ(controller.pooledSource(1)->clip()->name(), "OnPause") << "the pause sound leaves paused sources alone";

    // From the pause menu: music off, then on and off again; nothing happens before the resume.
    for (bool on : {false, true, false}) {
        SetSwitch(AudioSettings::PrefsKey_EnableMusic, on);
        controller.OnChangeEnableMusic(on);
        EXPECT_FALSE(controller.musicSource()->isPlaying());
    }
    controller.OnResumeGame();
    // The last of the three changes was off, and that is the one that counts at the resume.
    EXPECT_FALSE(controller.musicSource()->isPlaying());
    EXPECT_TRUE(controller.pooledSource(0)->isPlaying()) << "effects go on";

    // Back in the main menu with the music switched on again, the new track starts.
    PlaySession::Current().gameManagerExists = false;
    // The music switch is still off, so nothing sounds, but the request is remembered: turning the
    // switch on below starts this track without another Play.
    controller.Play(GameMusic::MainMenu, false);
    EXPECT_FALSE(controller.musicSource()->isPlaying());
    SetSwitch(AudioSettings::PrefsKey_EnableMusic, true);
    controller.OnChangeEnableMusic(true);
    EXPECT_TRUE(controller.musicSource()->isPlaying());
    EXPECT_EQ(controller.musicSource()->clip()->name(), "menu");
}

TEST_F(AudioControllerTest, PauseAndResumeHoldTheMusicAndTheEffects)
{
    AudioController& controller = MakeController();
    controller.Play(GameMusic::MainMenu, false);
    controller.OnPauseGame();
    Frames(10);
    controller.OnResumeGame();
    EXPECT_TRUE(controller.musicSource()->isPlaying());
    // Filtering by the music source matters here, because OnPauseGame also plays a sound through
    // the pool and would add events of its own.
    EXPECT_EQ(Events(MUSIC_SOURCE).back(), (std::pair<Kind, std::string>{Kind::UnPause, "menu"}));
    controller.OnResumeGame(); // a second resume changes nothing
    EXPECT_EQ(Events(MUSIC_SOURCE).size(), 3u);
}

TEST_F(AudioControllerTest, APauseFromTheBackgroundWaitsTwoFrames)
{
    AudioController& controller = MakeController();
    controller.Play(GameMusic::MainMenu, false);
    // The argument true marks the delayed kind of pause. One frame later the music still plays,
    // and the second frame stops it.
    controller.OnPauseGame(true);
    Frames(1);
    EXPECT_TRUE(controller.musicSource()->isPlaying());
    Frames(1);
    EXPECT_FALSE(controller.musicSource()->isPlaying());

    // A resume before the delayed pause cancels it.
    controller.OnResumeGame();
    controller.OnPauseGame(true);
    controller.OnResumeGame();
    // Three frames go past the two-frame delay, so a pause that was still pending would have
    // silenced the music by now.
    Frames(3);
    EXPECT_TRUE(controller.musicSource()->isPlaying());
}

TEST_F(AudioControllerTest, EachLevelPlaysItsTrackInTurn)
{
    struct Case {
        int world;
        int level;
        const char* track;
    };
    // The track index is (world x 10 + level - 11) % 5, with five tracks configured. Level 1-6
    // gives 5 % 5 = 0 and wraps to the first track, while 3-10 gives 29 % 5 = 4, the last one.
    const Case cases[] = {
        {1, 1, "track0"}, {1, 2, "track1"}, {1, 6, "track0"}, {2, 3, "track2"}, // (2 x 10 + 3 - 11) % 5
        {3, 10, "track4"},
    };
    AudioController& controller = MakeController();
    for (const Case& c : cases) {
        PlaySession::Current().currentWorldId = c.world;
        PlaySession::Current().currentLevelId = c.level;
        // The pitch is changed before each Play to show that starting a track puts it back to 1.
        controller.SetMusicPitch(1.3f);
        controller.Play(GameMusic::LevelStart, false);
        EXPECT_EQ(controller.musicSource()->clip()->name(), c.track) << c.world << "-" << c.level;
        EXPECT_FLOAT_EQ(controller.musicSource()->pitch(), 1.0f);
        EXPECT_FLOAT_EQ(controller.musicSource()->volume(), 0.4f);
    }
}

TEST_F(AudioControllerTest, AFadeStartedWhilePausedEndsAfterAboutOneSecondOfRealTime)
{
    AudioController& controller = MakeController();
    controller.Play(GameMusic::LevelCleared, false);
    run->time().SetTimeScale(0.0f);
    // None with true fades the current music out, and None with false stops it at once. As game
    // time stands still when this fade starts, it has to run on real time or it would not end.
    controller.Play(GameMusic::None, true);
    EXPECT_TRUE(controller.isMusicFadingOut());
    Frames(30);
    // Thirty frames are half of the one-second fade, so half of the starting volume 0.7 is left.
    EXPECT_NEAR(controller.musicSource()->volume(), 0.35f, 0.02f);
    // This makes 59 frames, just short of a second, and the next two bring it to 61. The end is
    // bracketed this way because the exact frame depends on rounding.
    Frames(29);
    EXPECT_TRUE(controller.musicSource()->isPlaying());
    Frames(2);
    EXPECT_FALSE(controller.musicSource()->isPlaying());
    EXPECT_EQ(controller.musicSource()->clip(), nullptr);
    EXPECT_FALSE(controller.isMusicFadingOut());
}

TEST_F(AudioControllerTest, AFadeRunsOnGameTimeAndANewTrackCancelsIt)
{
    AudioController& controller = MakeController();
    controller.Play(GameMusic::MainMenu, false);
    run->time().SetTimeScale(0.5f);
    controller.Play(GameMusic::None, true);
    Frames(60); // half a second of game time
    // Sixty frames at half speed are half a second of game time, which takes the volume from 0.5
    // to 0.25. The second fade halves it again to 0.125, since it takes a full second from
    // wherever it starts.
    EXPECT_NEAR(controller.musicSource()->volume(), 0.25f, 0.02f);
    controller.Play(GameMusic::None, true); // starts anew from the volume reached
    Frames(60);
    EXPECT_NEAR(controller.musicSource()->volume(), 0.125f, 0.02f);
    controller.Play(GameMusic::LevelCleared, false);
    EXPECT_FALSE(controller.isMusicFadingOut());
    // At half speed 200 frames are about 1.67 seconds of game time, longer than a fade but shorter
    // than the eight-second clip. A fade that was still alive would have stopped the music.
    Frames(200);
    EXPECT_TRUE(controller.musicSource()->isPlaying());
    EXPECT_FLOAT_EQ(controller.musicSource()->volume(), 0.7f);

    controller.Play(GameMusic::None, false);
    EXPECT_FALSE(controller.musicSource()->isPlaying());
    EXPECT_EQ(controller.musicSource()->clip(), nullptr);
}

TEST_F(AudioControllerTest, ThePlaybackLogListsEffectsVoicesAndMusicChangesInOrder)
{
    std::vector<std::string> lines;
    AudioPlaybackLog::Current().SetWriter([&lines](const std::string& line) { lines.push_back(line); });
    AudioController& controller = MakeController();
    controller.Play(GameMusic::LevelStart, false);
    Frames(60);
    controller.Play(GameSound::OnShootBall);
    controller.Play(GameSound::OnHitBrick);
    controller.Play(GameSound::OnHitWall);
    controller.PlayComboVoice(0);
    controller.SetMusicPitch(1.1f);
    // Setting the same pitch again adds no line, so the expected list has a single pitch entry.
    controller.SetMusicPitch(1.1f);
    controller.Play(GameMusic::None, true);
    // The fade begins at 1.000 and its stop is logged 61 frames later, at 1 + 61/60 = 2.017. One
    // more frame is run to spare.
    Frames(62);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0.000 music LevelStart track0",
                         "1.000 effect OnShootBall",
                         "1.000 effect OnHitBrick",
                         "1.000 effect OnHitWall",
                         "1.000 voice voice0",
                         "1.000 music pitch 1.10",
                         "1.000 music fade-out",
                         "2.017 music stop",
                     }));
}

} // namespace
} // namespace kelvane
