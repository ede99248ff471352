/*
 * Synthesizes short mono sound effects from oscillators, filtered noise and envelopes, and offers
 * them as two tables of named recipes that do their work when called. A builder either hands
 * Render a voice that is asked for one sample at a time, or strings notes together with Arpeggio;
 * ChangeWorld layers both. Oscillators, filters and noise sources carry state from one sample to
 * the next, so a voice has to be run in order from the first sample. The tables pass each result
 * through Louder, which sets the final peak, so gains inside a builder only balance its layers
 * against one another.
 */
#include "Effects.h"

#include <algorithm>

#include "Synth.h"

namespace kelvane::audiogen {
namespace {

// Calls `voice(t)` for every sample of `seconds`; t in seconds.
template <class F>
std::vector<float> Render(double seconds, F voice)
{
    // The sample count is truncated, so a fraction of a sample at the end is dropped.
    std::vector<float> out(static_cast<std::size_t>(seconds * SAMPLE_RATE));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // One call per sample, in rising order: voices advance their oscillators and filters on
        // each call, so skipping, repeating or reordering calls would change pitch and timbre.
        out[i] = voice(static_cast<double>(i) / SAMPLE_RATE);
    }
    Declick(out);
    return out;
}

// Notes one after the other, each a plucked tone of `shape` (0 sine, 1 triangle, 2 square).
std::vector<float> Arpeggio(std::vector<int> notes, double step, double decay, int shape, double tail = 0.25)
{
    // The tail is added after the last note's step. Two notes at a step of 0.09 with a tail of
    // 0.25 give 0.43 s, and the last note rings for 0.34 s of it.
    const double length = step * static_cast<double>(notes.size()) + tail;
    std::vector<float> out(static_cast<std::size_t>(length * SAMPLE_RATE), 0.0f);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // New oscillators for each note, so its phase starts from the beginning and overlapping
        // notes don't disturb one another.
        Oscillator osc;
        Oscillator octave;
        const float hz = NoteHz(notes[n]);
        const auto start = static_cast<std::size_t>(step * static_cast<double>(n) * SAMPLE_RATE);
        // A note is not cut off when the next one starts; it rings to the end of the buffer under
        // its own decay, and the notes add up.
        for (std::size_t i = start; i < out.size(); ++i) {
            const double t = static_cast<double>(i - start) / SAMPLE_RATE;
            // The square stays near plus or minus 1 for the whole cycle and sounds much louder
            // than the other shapes, so it is halved.
            float tone = shape == 0 ? osc.Sine(hz) : shape == 1 ? osc.Triangle(hz) : 0.5f * osc.Square(hz, 0.25f);
            tone += 0.25f * octave.Sine(hz * 2.0f);
            out[i] += tone * Pluck(t, 0.003, decay) * 0.6f;
        }
    }
    Declick(out);
    return out;
}

// An inharmonic struck-metal tone: partials at the given ratios, higher ones dying faster.
float Metal(Oscillator* partials, const float* ratios, int count, float base, double t, double decay)
{
    // The caller owns the partials and must pass the same array for each sample, since their
    // phases live there; both arrays need at least count entries. With a decay of 0.12, partial 3
    // gets 0.12 / 3.4, about 0.035 s, and a level of 1 / 2.8, about 0.36.
    float sum = 0.0f;
    for (int k = 0; k < count; ++k) {
        sum += partials[k].Sine(base * ratios[k]) * Pluck(t, 0.001, decay / (1.0 + k * 0.8)) / (1.0f + k * 0.6f);
    }
    return sum;
}

std::vector<float> Teleport()
{
    Oscillator carrier, modulator, shimmer;
    // The oscillators are captured by copy, and mutable lets the lambda advance its own copies, so
    // phase carries over between calls. The other voices here rely on the same pattern.
    return Render(0.5, [=](double t) mutable {
        const float hz = Glide(t, 280.0f, 1500.0f, 0.45);
        // The modulation fades from 2.0 at the start to 0.4 at 0.5 s. Scaled by 0.3 below, it
        // swings the carrier by up to 60 percent of hz at first, so the carrier frequency stays
        // positive.
        const float fm = modulator.Sine(hz * 1.5f) * 2.0f * (1.0f - static_cast<float>(t) * 1.6f);
        const float vibrato = 1.0f + 0.02f * static_cast<float>(std::sin(2.0 * PI * 18.0 * t));
        const float tone = carrier.Sine(hz * vibrato + fm * hz * 0.3f) + 0.3f * shimmer.Sine(hz * 3.01f);
        return tone * Gate(t, 0.5, 0.04, 0.2) * 0.5f;
    });
}

std::vector<float> DetonateSwitch()
{
    Noise noise(11);
    OnePole lowpass;
    Oscillator sub;
    return Render(0.7, [=](double t) mutable {
        // The cutoff falls while the level decays, so the noise opens as a bright crack and
        // darkens into a rumble.
        const float rumble = lowpass.LowPass(noise.Next(), Glide(t, 3000.0f, 120.0f, 0.5)) * Pluck(t, 0.002, 0.22);
        const float boom = sub.Sine(Glide(t, 110.0f, 38.0f, 0.4)) * Pluck(t, 0.004, 0.25);
        return 0.9f * rumble + 0.8f * boom;
    });
}

std::vector<float> PressSwitch()
{
    Noise noise(12);
    OnePole highpass;
    Oscillator blip;
    return Render(0.12, [=](double t) mutable {
        const float click = highpass.HighPass(noise.Next(), 2500.0f) * Pluck(t, 0.0005, 0.006);
        // One oscillator plays both pitches, so its phase runs on through the jump at 40 ms. The
        // gate closes at 0.11 s, leaving the last 10 ms of the buffer to the fading click.
        const float tone = blip.Square(t < 0.04 ? 660.0f : 990.0f, 0.3f) * Gate(t, 0.11, 0.002, 0.03) * 0.25f;
        return click * 0.8f + tone;
    });
}

std::vector<float> CoinSpawn()
{
    Oscillator a, b, c;
    return Render(0.35, [=](double t) mutable {
        // The 2.76 ratio puts the second partial near 4328 Hz, off the harmonic series, which
        // gives the metallic ring; the third is a plain octave.
        const float bell = a.Sine(1568.0f) + 0.5f * b.Sine(1568.0f * 2.76f) + 0.25f * c.Sine(3136.0f);
        return bell * Pluck(t, 0.002, 0.08) * 0.45f;
    });
}

std::vector<float> CoinPickup()
{
    Oscillator osc;
    return Render(0.3, [=](double t) mutable {
        const float hz = t < 0.06 ? NoteHz(83) : NoteHz(88); // B5 then E6
        // Time since the current note began, so the envelope strikes again for the second note: t
        // = 0.1 gives 0.04.
        const double since = t < 0.06 ? t : t - 0.06;
        return osc.Square(hz, 0.5f) * Pluck(since, 0.002, t < 0.06 ? 0.2 : 0.1) * 0.3f;
    });
}

std::vector<float> Electricity()
{
    Noise noise(13);
    Oscillator buzz, buzz2;
    StateVariable band;
    OnePole crackleFilter;
    return Render(0.6, [=](double t) mutable {
        // Slowed-down noise makes the level waver irregularly. The sum is 0.6 plus 2.4 times the
        // filtered magnitude, and the cap of 1.2 below takes hold once that magnitude reaches
        // 0.25.
        const float flutter = 0.6f + 0.4f * std::fabs(crackleFilter.LowPass(noise.Next(), 30.0f)) * 6.0f;
        // The two saws are 3.5 Hz apart and beat against each other. Process returns nothing; it
        // leaves its result in the filter's fields, so it must run before band.band is read.
        band.Process(buzz.Saw(110.0f) + 0.6f * buzz2.Saw(113.5f) + 0.3f * noise.Next(), 1800.0f, 2.0f);
        return band.band * std::min(flutter, 1.2f) * Gate(t, 0.6, 0.01, 0.08) * 0.55f;
    });
}

std::vector<float> LaserBeam()
{
    Oscillator osc, sub;
    OnePole lowpass;
    return Render(0.28, [=](double t) mutable {
        const float hz = Glide(t, 1900.0f, 260.0f, 0.26);
        // The square runs at half the saw's frequency, an octave below, and follows it down the
        // sweep.
        const float tone = lowpass.LowPass(osc.Saw(hz) * 0.5f + sub.Square(hz * 0.5f, 0.5f) * 0.3f, 5000.0f);
        return tone * Pluck(t, 0.002, 0.12) * 0.7f;
    });
}

std::vector<float> PowerUpSpawn() { return Arpeggio({72, 76, 79, 84, 88}, 0.055, 0.12, 1, 0.3); }

std::vector<float> BigBallHitBrick()
{
    Noise noise(14);
    OnePole lowpass;
    Oscillator thud;
    return Render(0.35, [=](double t) mutable {
        const float body = thud.Sine(Glide(t, 180.0f, 60.0f, 0.15)) * Pluck(t, 0.002, 0.09);
        const float crunch = lowpass.LowPass(noise.Next(), 2500.0f) * Pluck(t, 0.001, 0.05);
        return body * 0.9f + crunch * 0.7f;
    });
}

std::vector<float> HitBrick()
{
    Oscillator tone, overtone;
    Noise noise(15);
    OnePole highpass;
    return Render(0.16, [=](double t) mutable {
        const float hz = Glide(t, 1046.0f, 880.0f, 0.03);
        const float body = (tone.Sine(hz) + 0.3f * overtone.Sine(hz * 2.0f)) * Pluck(t, 0.001, 0.04);
        const float click = highpass.HighPass(noise.Next(), 4000.0f) * Pluck(t, 0.0003, 0.003);
        return body * 0.6f + click * 0.5f;
    });
}

std::vector<float> BrickExplode()
{
    Noise noise(16);
    OnePole lowpass, lowpass2;
    Oscillator sub;
    return Render(0.6, [=](double t) mutable {
        const float cutoff = Glide(t, 6000.0f, 200.0f, 0.45);
        // Two filters in series at the same cutoff roll the highs off more steeply than one; each
        // needs its own state.
        const float blast = lowpass2.LowPass(lowpass.LowPass(noise.Next(), cutoff), cutoff) * Pluck(t, 0.001, 0.16);
        const float boom = sub.Sine(Glide(t, 140.0f, 45.0f, 0.3)) * Pluck(t, 0.003, 0.14);
        return blast * 1.2f + boom * 0.7f;
    });
}

std::vector<float> HitInvisibleBrick()
{
    Oscillator carrier, modulator;
    return Render(0.4, [=](double t) mutable {
        const float index = 3.0f * Pluck(t, 0.001, 0.05);
        // The index starts near 3 and dies within a fraction of a second, so the carrier first
        // swings by up to 1200 Hz around 1318 Hz and then settles into an almost pure tone.
        const float tone = carrier.Sine(1318.0f + modulator.Sine(1318.0f * 3.5f) * index * 400.0f);
        return tone * Pluck(t, 0.002, 0.1) * 0.45f;
    });
}

std::vector<float> HitUnbreakableBrick()
{
    // Both arrays are copied whole into the lambda, so the pointers Metal receives refer to the
    // lambda's own copies and stay valid while Render runs.
    Oscillator partials[4];
    const float ratios[4] = {1.0f, 2.76f, 5.40f, 8.93f};
    return Render(0.4, [=](double t) mutable { return Metal(partials, ratios, 4, 420.0f, t, 0.12) * 0.45f; });
}

std::vector<float> HitWall()
{
    Oscillator tone;
    return Render(0.1, [=](double t) mutable {
        return tone.Sine(Glide(t, 392.0f, 300.0f, 0.05)) * Pluck(t, 0.001, 0.025) * 0.55f;
    });
}

std::vector<float> HitPaddle(float base, float brightness)
{
    Oscillator tone, overtone;
    return Render(0.16, [=](double t) mutable {
        // The pitch starts a fifth of its value too high and drops to base in 40 ms; for 523 Hz
        // that is from about 628 Hz.
        const float hz = Glide(t, base * 1.2f, base, 0.04);
        return (tone.Triangle(hz) + brightness * overtone.Sine(hz * 2.0f)) * Pluck(t, 0.001, 0.05) * 0.6f;
    });
}

std::vector<float> BallLost()
{
    Oscillator osc;
    OnePole lowpass;
    return Render(0.8, [=](double t) mutable {
        // G4, E flat 4, C4, each sliding a little down.
        const int note = t < 0.2 ? 67 : t < 0.4 ? 63 : 60;
        const double since = t < 0.2 ? t : t < 0.4 ? t - 0.2 : t - 0.4;
        // The slide is 3 percent per second of the note's own time, so the last note, 0.4 s long,
        // ends 1.2 percent flat.
        const float hz = NoteHz(note) * (1.0f - 0.03f * static_cast<float>(since));
        const float tone = lowpass.LowPass(osc.Saw(hz), 1400.0f);
        return tone * Pluck(since, 0.005, note == 60 ? 0.25 : 0.12) * 0.6f;
    });
}

std::vector<float> ShootBall()
{
    Noise noise(17);
    StateVariable band;
    Oscillator tone;
    return Render(0.22, [=](double t) mutable {
        band.Process(noise.Next(), Glide(t, 600.0f, 4000.0f, 0.2), 3.0f);
        // Full level lasts from 0.03 s to 0.10 s, where the 0.12 s release begins.
        const float whoosh = band.band * Gate(t, 0.22, 0.03, 0.12) * 0.5f;
        const float zip = tone.Sine(Glide(t, 300.0f, 900.0f, 0.15)) * Pluck(t, 0.003, 0.06) * 0.45f;
        return whoosh + zip;
    });
}

std::vector<float> Pause() { return Arpeggio({84, 79}, 0.09, 0.1, 0, 0.25); }

std::vector<float> ComboMessage()
{
    const int chord[4] = {72, 76, 79, 84};
    Oscillator oscs[8];
    OnePole lowpass;
    return Render(0.6, [=](double t) mutable {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float hz = NoteHz(chord[k]);
            // Each chord note is a pair of saws detuned 0.3 percent up and down, with oscillators
            // k and k + 4 holding their separate phases. Eight saws can add up to about 8, hence
            // the small gain below.
            sum += oscs[k].Saw(hz * 1.003f) + oscs[k + 4].Saw(hz * 0.997f);
        }
        const float tone = lowpass.LowPass(sum, Glide(t, 5000.0f, 1200.0f, 0.4));
        return tone * Pluck(t, 0.01, 0.22) * 0.18f;
    });
}

std::vector<float> ClickButton()
{
    Oscillator tone;
    return Render(0.05, [=](double t) mutable { return tone.Sine(1250.0f) * Pluck(t, 0.0005, 0.012) * 0.5f; });
}

std::vector<float> SelectButton()
{
    Oscillator tone;
    return Render(0.08, [=](double t) mutable {
        return tone.Triangle(Glide(t, 740.0f, 880.0f, 0.03)) * Pluck(t, 0.002, 0.03) * 0.55f;
    });
}

std::vector<float> ChangeWorld()
{
    Noise noise(18);
    StateVariable band;
    std::vector<float> out = Render(0.7, [=](double t) mutable {
        band.Process(noise.Next(), Glide(t, 300.0f, 3000.0f, 0.5), 2.0f);
        return band.band * Gate(t, 0.7, 0.15, 0.4) * 0.35f;
    });
    // Four steps of 0.07 plus the 0.4 tail make 0.68 s, just inside the 0.7 s sweep; a longer
    // chord would be cut by the loop's second bound.
    const std::vector<float> chord = Arpeggio({67, 71, 74, 79}, 0.07, 0.25, 1, 0.4);
    for (std::size_t i = 0; i < chord.size() && i < out.size(); ++i) {
        out[i] += chord[i] * 0.8f;
    }
    return out;
}

std::vector<float> OpenLevelSelectionMenu() { return Arpeggio({67, 72, 76, 79}, 0.045, 0.09, 1, 0.2); }

// Centred, then scaled to `peak`: a one-pole DC blocker (about 20 Hz) takes out any offset the recipe
// left, so an effect never starts or stops the speaker off its rest.
std::vector<float> Louder(std::vector<float> samples, float peak)
{
    constexpr float POLE = 0.997f;
    float previousIn = 0.0f;
    float previousOut = 0.0f;
    for (float& s : samples) {
        const float out = s - previousIn + POLE * previousOut;
        // The unfiltered input has to be saved before s is overwritten, because the filter works
        // in place.
        previousIn = s;
        previousOut = out;
        s = out;
    }
    // The peak is measured after filtering, since removing the offset changes it.
    float current = 0.0f;
    for (float s : samples) {
        current = std::max(current, std::fabs(s));
    }
    // A silent buffer is returned as it is, which avoids dividing by zero.
    if (current > 0.0f) {
        for (float& s : samples) {
            s *= peak / current;
        }
    }
    return samples;
}

// Catching a power-up: a bright rising sweep for a helping one, a falling, duller one for a hindering one.
std::vector<float> PickupGood()
{
    std::vector<float> chime = Arpeggio({79, 84, 88, 91, 96}, 0.04, 0.16, 0, 0.3);
    Oscillator sweep;
    for (std::size_t i = 0; i < chime.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Arpeggio has already faded the chime's ends, so the sweep must fade itself: it starts
        // from zero and by 0.5 s has decayed to about 0.2 percent.
        chime[i] += sweep.Triangle(Glide(t, 600.0f, 1800.0f, 0.18)) * Pluck(t, 0.004, 0.08) * 0.25f;
    }
    return chime;
}

std::vector<float> PickupBad() { return Arpeggio({76, 72, 67, 63}, 0.06, 0.14, 2, 0.3); }

} // namespace

const std::vector<EffectRecipe>& PowerUpPickupRecipes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Nothing is rendered until an entry's render is called, and each call renders afresh.
    static const std::vector<EffectRecipe> recipes{
        {"pickup_good", [] { return Louder(PickupGood(), 0.6f); }},
        {"pickup_bad", [] { return Louder(PickupBad(), 0.55f); }},
    };
    return recipes;
}

const std::vector<EffectRecipe>& EffectRecipes()
{
    // Peaks set by ear: frequent small sounds sit lower than rare big ones.
    static const std::vector<EffectRecipe> recipes{
        {"OnTeleport", [] { return Louder(Teleport(), 0.6f); }},
        {"OnDetonateSwitch", [] { return Louder(DetonateSwitch(), 0.85f); }},
        {"OnPressSwitch", [] { return Louder(PressSwitch(), 0.55f); }},
        {"OnReachMediumSpeed", [] { return Louder(Arpeggio({76, 81}, 0.08, 0.12, 1, 0.25), 0.55f); }},
        {"OnReachMaxSpeed", [] { return Louder(Arpeggio({81, 85, 88, 93}, 0.07, 0.14, 2, 0.3), 0.6f); }},
        {"CoinSpawn", [] { return Louder(CoinSpawn(), 0.4f); }},
        {"CoinPickup", [] { return Louder(CoinPickup(), 0.5f); }},
        {"Electricity", [] { return Louder(Electricity(), 0.5f); }},
        {"LaserBeam", [] { return Louder(LaserBeam(), 0.55f); }},
        {"OnPowerUpSpawn", [] { return Louder(PowerUpSpawn(), 0.55f); }},
        {"OnBigBallHitBrick", [] { return Louder(BigBallHitBrick(), 0.8f); }},
        {"OnHitBrick", [] { return Louder(HitBrick(), 0.55f); }},
        {"OnBrickExplode", [] { return Louder(BrickExplode(), 0.85f); }},
        {"OnHitInvisibleBrick", [] { return Louder(HitInvisibleBrick(), 0.5f); }},
        {"OnHitUnbreakableBrick", [] { return Louder(HitUnbreakableBrick(), 0.55f); }},
        {"OnHitWall", [] { return Louder(HitWall(), 0.45f); }},
        {"OnHitPaddle", [] { return Louder(HitPaddle(523.0f, 0.2f), 0.55f); }},
        {"OnHitPaddleHighSpeed", [] { return Louder(HitPaddle(698.0f, 0.6f), 0.65f); }},
        {"OnBallLost", [] { return Louder(BallLost(), 0.7f); }},
        {"OnShootBall", [] { return Louder(ShootBall(), 0.6f); }},
        {"OnPause", [] { return Louder(Pause(), 0.5f); }},
        {"OnComboMessage", [] { return Louder(ComboMessage(), 0.6f); }},
        {"OnClickButton", [] { return Louder(ClickButton(), 0.45f); }},
        {"OnSelectButton", [] { return Louder(SelectButton(), 0.45f); }},
        {"OnChangeWorld", [] { return Louder(ChangeWorld(), 0.65f); }},
        {"OnOpenLevelSelectionMenu", [] { return Louder(OpenLevelSelectionMenu(), 0.55f); }},
    };
    return recipes;
}

} // namespace kelvane::audiogen
