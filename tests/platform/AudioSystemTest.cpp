/*
 * Checks sound playback on two back ends and the decoding of clips. The headless system plays
 * nothing but records events and moves its sources on with the run's frames, so the tests step
 * frames and then ask what is still playing. A further group checks which back end
 * CreateForPlatform chooses and what it logs, and the last test runs the same source calls on
 * OpenAL, where time is real.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/audio/openal/OpenAlAudioSystem.h"
#include "support/RunFixture.h"

namespace kelvane {
namespace {

using Kind = HeadlessAudioSystem::EventKind;

// Interleaved samples of a sine with peak 8000, well inside the 16-bit range. The wave runs over
// the sample index, not the frame, so with two channels neighbouring samples differ slightly
// between left and right.
std::vector<std::int16_t> Tone(int frames, int channels = 1)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    }
    return samples;
}

// A RIFF WAVE file of PCM samples with the given sample width.
std::string Wav(int channels, int rate, int bitsPerSample, const std::string& data)
{
    // The bytes are copied in the machine's own order, which has to be little-endian to match
    // RIFF.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    const int blockAlign = channels * bitsPerSample / 8;
    // The RIFF size counts everything after itself: 4 bytes for WAVE, 8 + 16 for the fmt chunk and
    // 8 for the data header make 36, plus the samples. The u16(1) after the chunk length marks
    // plain PCM.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
           u16(static_cast<std::uint16_t>(channels)) + u32(static_cast<std::uint32_t>(rate)) +
           u32(static_cast<std::uint32_t>(rate * blockAlign)) + u16(static_cast<std::uint16_t>(blockAlign)) +
           u16(static_cast<std::uint16_t>(bitsPerSample)) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

class AudioSystemTest : public test::RunFixture {
protected:
    // The run owns the system and knows it as an AudioSystem. The cast back to the headless type
    // holds because exactly that type was just handed over, and it gives the tests access to
    // events().
    AudioSystemTest()
        : audio(static_cast<HeadlessAudioSystem&>(run->AddSystem<AudioSystem>(
              std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder()))))
    {
    }
    // Mono at 1000 frames a second, so the length converts simply: 0.5 seconds is 500 frames.
    AudioClipPtr Clip(const std::string& name, double seconds)
    {
        return audio.CreateClip(name, 1, 1000, Tone(static_cast<int>(seconds * 1000)));
    }
    HeadlessAudioSystem& audio;
};

TEST_F(AudioSystemTest, RecordsPlayPauseAndStopInOrderWithClipNames)
{
    auto source = audio.CreateSource();
    source->SetClip(Clip("Bounce", 5.0));
    source->Play();
    Frames(10);
    source->Pause();
    source->Pause(); // a paused source does not pause again
    source->UnPause();
    source->Stop();
    source->Stop(); // nor does a stopped one stop again

    // Only kind and clip are compared. The list has four entries for six calls, since the repeated
    // Pause and Stop leave no event.
    std::vector<std::pair<Kind, std::string>> seen;
    for (const auto& event : audio.events()) {
        seen.emplace_back(event.kind, event.clip);
    }
    const std::vector<std::pair<Kind, std::string>> expected{
        {Kind::Play, "Bounce"}, {Kind::Pause, "Bounce"}, {Kind::UnPause, "Bounce"}, {Kind::Stop, "Bounce"}};
    EXPECT_EQ(seen, expected);
    // Ten frames of 1/60 second pass before the pause, so it is stamped at about 0.1667 s.
    EXPECT_NEAR(audio.events()[1].time, 10.0 / 60.0, 1e-4);
}

TEST_F(AudioSystemTest, AClipEndsAfterItsLengthOverThePitchUnlessItLoops)
{
    auto once = audio.CreateSource();
    auto looped = audio.CreateSource();
    auto fast = audio.CreateSource();
    for (auto* source : {once.get(), looped.get(), fast.get()}) {
        source->SetClip(Clip("Half", 0.5));
    }
    looped->SetLoop(true);
    // At pitch 2 the 0.5 s clip lasts 0.25 s, which falls between the checks at 12 frames (0.2 s)
    // and 18 frames (0.3 s).
    fast->SetPitch(2.0f);
    for (auto* source : {once.get(), looped.get(), fast.get()}) {
        source->Play();
    }
    Frames(12); // 0.2 s
    EXPECT_TRUE(fast->isPlaying());
    Frames(6); // 0.3 s: the fast one has played its 0.5 s clip twice as fast
    EXPECT_FALSE(fast->isPlaying());
    EXPECT_TRUE(once->isPlaying());
    // 33 frames in all. The plain source ended at 0.5 s; the looped one has started over.
    Frames(15); // 0.55 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
}

TEST_F(AudioSystemTest, APausedSourceHoldsItsPosition)
{
    auto source = audio.CreateSource();
    source->SetClip(Clip("Half", 0.5));
    source->Play();
    Frames(15); // 0.25 s played
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // A full second, twice the length of the clip: if the position moved on during the pause, the
    // source would have ended here.
    Frames(60);
    source->UnPause();
    Frames(12); // 0.45 s played
    EXPECT_TRUE(source->isPlaying());
    // 15 + 12 + 6 frames played make 0.55 s, past the end; the 60 paused frames do not count.
    Frames(6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSystemTest, ChangingTheClipStopsTheSourceAndPlayWithoutAClipDoesNothing)
{
    auto source = audio.CreateSource();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(Clip("A", 1.0));
    source->Play();
    source->SetClip(source->clip()); // the same clip: goes on
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(Clip("B", 1.0));
    EXPECT_FALSE(source->isPlaying());
    // The two events are the Play and the Stop of clip A. Playing without a clip and setting the
    // same clip again recorded nothing.
    ASSERT_EQ(audio.events().size(), 2u);
    // The stop carries the name of the old clip, so it is recorded before the new clip takes its
    // place. No frame runs in this test, so the event can be compared exactly.
    EXPECT_EQ(audio.events()[1], (HeadlessAudioSystem::Event{Kind::Stop, "A", 0, 0.0}));
}

TEST(AudioClip, DecodesWavFilesToSixteenBitsAndRefusesOtherBytes)
{
    LogCapture log;
    std::string pcm16;
    for (std::int16_t s : {0, 1000, -1000, 32000}) {
        pcm16.append(reinterpret_cast<const char*>(&s), 2);
    }
    auto mono = AudioClip::Decode("mono", Wav(1, 22050, 16, pcm16));
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sampleRate(), 22050);
    EXPECT_EQ(mono->samples(), (std::vector<std::int16_t>{0, 1000, -1000, 32000}));

    // 8-bit unsigned stereo: 128 is silence, 255 the top.
    auto stereo = AudioClip::Decode("stereo", Wav(2, 8000, 8, std::string("\x80\xff\x80\xff", 4)));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    // Four bytes over two channels make two frames; samples() keeps them interleaved, so index 1
    // is the right channel of the first frame.
    EXPECT_EQ(stereo->frameCount(), 2u);
    EXPECT_EQ(stereo->samples()[0], 0);
    EXPECT_GT(stereo->samples()[1], 32000);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cut WAV keeps 30 bytes: 12 of RIFF header, 8 of chunk header and only 10 of the 16
    // format bytes. The broken Ogg has the right first four bytes and zeros after them, so it
    // passes a check of the signature alone.
    const Case broken[] = {
        {"empty", ""},
        {"text", "hello, this is not a sound"},
        {"truncated wav", Wav(1, 22050, 16, pcm16).substr(0, 30)},
        {"broken ogg", std::string("OggS") + std::string(60, '\0')},
    };
    for (const Case& c : broken) {
        // Cleared for each case, so that the count below is of this case's errors only.
        log.Clear();
        EXPECT_FALSE(AudioClip::Decode(c.name, c.bytes)) << c.name;
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u) << c.name;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the decoder's own reason free to change.
        EXPECT_EQ(log.Texts(LogLevel::Error)[0].rfind("[AudioClip] '" + std::string(c.name) + "'", 0), 0u) << c.name;
    }
}

TEST_F(AudioSystemTest, AMissingClipFileIsLoggedAndGivesNull)
{
    EXPECT_FALSE(audio.LoadClip("audio/no-such-clip.wav"));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("[AudioSystem] Clip not found: "), std::string::npos);
}

TEST(AudioSystemPlatform, WithNoSoundDeviceTheGameGoesOnSilentAfterOneWarning)
{
    LogCapture log;
    Runtime run;
    // The false asks for a real device, and the name matches none. The call must still give a
    // usable system, never null.
    auto system = AudioSystem::CreateForPlatform(run, false, "no such sound device");
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->hasDevice());
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[Audio] No sound device could be opened (no device named 'no such sound "
                                       "device'); the game runs without sound"});
    auto source = system->CreateSource();
    source->SetClip(system->CreateClip("tone", 1, 1000, Tone(1000)));
    source->Play();
    // Playback is still simulated without a device, so game code that waits for a sound to end
    // keeps working.
    EXPECT_TRUE(source->isPlaying());
    // Still the one warning: creating clips and playing sources on the silent system adds no more.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(AudioSystemPlatform, HeadlessRunsUseTheDeviceFreeBackEndWithoutAWord)
{
    LogCapture log;
    Runtime run;
    auto system = AudioSystem::CreateForPlatform(run, true);
    EXPECT_FALSE(system->hasDevice());
    EXPECT_TRUE(log.Lines().empty());
}

// The tests run with OpenAL Soft's null output (ALSOFT_DRIVERS=null), which plays in real time to nowhere.
TEST(OpenAlAudioSystem, PlaysPausesAndStopsOnARealDevice)
{
    LogCapture log;
    std::string error;
    auto system = OpenAlAudioSystem::Open("", "", error);
    // A machine without any OpenAL device skips the test and does not fail it, since the cause is
    // outside the code.
    if (!system) {
        GTEST_SKIP() << "no OpenAL device: " << error;
    }
    auto clip = system->CreateClip("tone", 1, 22050, Tone(22050 * 2));
    auto source = system->CreateSource();
    source->SetClip(clip);
    source->SetVolume(0.5f);
    source->SetPitch(1.5f);
    // Looping keeps the source playing however slowly the test runs; at pitch 1.5 the two-second
    // tone would otherwise end after about 1.3 s of real time.
    source->SetLoop(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(system->CreateClip("other", 2, 22050, Tone(100, 2)));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
    // The text after << is evaluated only when the check fails, and then the log has at least one
    // line, so index 0 exists.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts()[0];
}

} // namespace
} // namespace kelvane
