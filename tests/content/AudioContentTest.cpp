/*
 * Checks the sound content by measuring the samples of the loaded clips: loudness, length,
 * clipping, offset, repeats and, for music, a smooth join from end to start. The fixture starts a
 * Runtime with a headless audio system and builds the AudioController the tests read their clips
 * from. Measure reduces a clip to a few figures, and ExpectSeamlessLoop compares its wrap with its
 * inner steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "foundation/AudioController.h"
#include "foundation/AudioControllerBuilder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"

namespace kelvane {
namespace {

struct Level {
    double peak = 0.0; // 0..1 of full scale
    double rms = 0.0;
    double mean = 0.0;    // the DC offset, in full scale
    int saturatedRun = 0; // longest run of samples at full scale
};

Level Measure(const AudioClip& clip)
{
    Level level;
    double sum = 0.0;
    double total = 0.0;
    int run = 0;
    // Channels are interleaved and read as one sequence, so the figures describe the whole clip
    // and a saturated run can pass from one channel to the other.
    for (std::int16_t s : clip.samples()) {
        total += static_cast<double>(s) / 32768.0;
        const double v = std::abs(static_cast<double>(s)) / 32768.0;
        level.peak = std::max(level.peak, v);
        sum += v * v;
        // Widened to int first, because the magnitude of -32768 does not fit 16 bits. The
        // threshold of 32700 is about 0.998 of full scale; any quieter sample sets the run back to
        // zero.
        run = std::abs(static_cast<int>(s)) >= 32700 ? run + 1 : 0;
        level.saturatedRun = std::max(level.saturatedRun, run);
    }
    // An empty clip gets 0 instead of a division by zero, and then fails the loudness check as
    // silent.
    level.rms = clip.samples().empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples().size()));
    level.mean = clip.samples().empty() ? 0.0 : total / static_cast<double>(clip.samples().size());
    return level;
}

// The step from the last frame back to the first, against the steps inside the clip: in a seamless
// loop it is one more ordinary step.
void ExpectSeamlessLoop(const AudioClip& clip)
{
    // Needs at least two frames, since the yardstick is taken from the steps between neighbouring
    // frames.
    const std::size_t frames = clip.frameCount();
    const int channels = clip.channels();
    for (int c = 0; c < channels; ++c) {
        auto sample = [&](std::size_t frame) { return static_cast<int>(clip.samples()[frame * channels + c]); };
        std::vector<int> steps;
        steps.reserve(frames);
        for (std::size_t i = 1; i < frames; ++i) {
            steps.push_back(std::abs(sample(i) - sample(i - 1)));
        }
        // Puts the 99th percentile in its sorted place without sorting the rest. With 1001 frames
        // there are 1000 steps and index 990 is read, so a few sharp attacks inside the clip do
        // not loosen the limit.
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(sample(0) - sample(frames - 1)), typical) << clip.name() << " channel " << c;
    }
}

// Every clip the game loads, through the same builder the game uses, from the build's data folder.
class AudioContent : public ::testing::Test {
protected:
    AudioContent()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        run = std::make_unique<Runtime>(options);
        run->AddSystem<AudioSystem>(std::make_unique<HeadlessAudioSystem>(run->time(), options.resourceDir));
        controller = &BuildAudioController(run->activeScene());
    }
    // Declared before run, so it is capturing while the Runtime and the controller are built and
    // until after the Runtime is destroyed.
    LogCapture log;
    std::unique_ptr<Runtime> run;
    AudioController* controller = nullptr;
};

TEST_F(AudioContent, EveryClipIsThereSoundsAndDoesNotClip)
{
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();

    struct Expected {
        AudioClipPtr clip;
        // Also tells the kinds apart: 120 marks music, which the offset check further down leaves
        // out.
        double maxSeconds;
    };
    std::vector<Expected> clips;
    for (int i = 0; i < GAME_SOUND_COUNT; ++i) {
        // ClipField turns the sound's number into a pointer to the controller's member, so a sound
        // added to the enumeration is covered without a change here.
        clips.push_back({controller->*AudioController::ClipField(static_cast<GameSound>(i)), 1.5});
    }
    ASSERT_EQ(controller->GetComboVoicesSize(), 25);
    for (const AudioClipPtr& voice : controller->comboVoices) {
        clips.push_back({voice, 2.5});
    }
    // Must stop the test on a mismatch, because the tracks are indexed by world * 10 below, up to
    // 40.
    ASSERT_EQ(controller->levelMusicTracks.size(), 50u) << "five worlds of ten levels";
    for (const auto& track : {controller->mainMenuMusic, controller->levelClearedMusic}) {
        clips.push_back({track.clip, 120.0});
    }
    for (std::size_t world = 0; world < 5; ++world) {
        // One track stands for its world; MusicLoopsWithoutASeam checks that the other nine share
        // its clip.
        clips.push_back({controller->levelMusicTracks[world * 10].clip, 120.0});
    }

    for (const Expected& e : clips) {
        ASSERT_TRUE(e.clip);
        const Level level = Measure(*e.clip);
        EXPECT_GT(e.clip->length(), 0.03) << e.clip->name();
        EXPECT_LE(e.clip->length(), e.maxSeconds) << e.clip->name();
        EXPECT_GT(level.rms, 0.02) << e.clip->name() << " is all but silent";
        EXPECT_GT(level.peak, 0.2) << e.clip->name();
        EXPECT_LT(level.peak, 0.99) << e.clip->name() << " reaches full scale";
        EXPECT_LT(level.saturatedRun, 2) << e.clip->name() << " clips";
        if (e.maxSeconds < 120.0) { // effects and voices; the music loops' bass sits where the mix puts it
            EXPECT_LT(std::abs(level.mean), 0.01) << e.clip->name() << " is off centre";
        }
    }
}

TEST_F(AudioContent, EveryEffectSoundsDifferent)
{
    // Keyed by the full sample data, so insertion fails only for an exact copy of an earlier
    // effect, whatever the clip is called.
    std::set<std::vector<std::int16_t>> seen;
    for (int i = 0; i < GAME_SOUND_COUNT; ++i) {
        const AudioClipPtr& clip = controller->*AudioController::ClipField(static_cast<GameSound>(i));
        ASSERT_TRUE(clip);
        EXPECT_TRUE(seen.insert(clip->samples()).second) << clip->name() << " repeats another effect";
    }
}

TEST_F(AudioContent, MusicLoopsWithoutASeam)
{
    std::vector<AudioController::MusicTrack> tracks{controller->mainMenuMusic, controller->levelClearedMusic};
    for (std::size_t world = 0; world < 5; ++world) {
        tracks.push_back(controller->levelMusicTracks[world * 10]);
    }
    std::set<std::vector<std::int16_t>> heard;
    for (const auto& track : tracks) {
        ASSERT_TRUE(track.clip);
        EXPECT_EQ(track.clip->channels(), 2) << track.clip->name();
        ExpectSeamlessLoop(*track.clip);
        EXPECT_TRUE(heard.insert(track.clip->samples()).second) << track.clip->name() << " repeats another loop";
    }
    for (std::size_t world = 0; world < 5; ++world) {
        for (std::size_t level = 1; level < 10; ++level) {
            // The second world, for example, has tracks 10 to 19, and 11 to 19 must hold the same
            // clip as 10.
            EXPECT_EQ(controller->levelMusicTracks[world * 10 + level].clip, controller->levelMusicTracks[world * 10].clip)
                << "world " << world + 1 << " plays one track";
        }
    }
}

TEST_F(AudioContent, ASecondBuildFindsTheRunsController)
{
    // Drops what the fixture's build logged, so the last check speaks for the second build alone.
    // That build has to return the same object, compared by address, and not a new controller.
    log.Clear();
    EXPECT_EQ(&BuildAudioController(run->activeScene()), controller);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace kelvane
