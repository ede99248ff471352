#include "Music.h"

#include <algorithm>

namespace kelvane::audiogen {
namespace {

// How long a note or echo can still be heard after its bar, seconds.
constexpr double TAIL_SECONDS = 4.0;

struct Chord {
    int notes[3];
};

Chord ChordOf(int root, bool minor) { return {{root, root + (minor ? 3 : 4), root + 7}}; }

int ScaleNote(int scaleRoot, bool minorKey, int degree)
{
    static const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int step = degree - octave * 7;
    return scaleRoot + 12 * octave + (minorKey ? MINOR : MAJOR)[step];
}

std::vector<float> PadNote(float hz, double length, float brightness)
{
    std::vector<float> out(static_cast<std::size_t>((length + 0.6) * SAMPLE_RATE));
    Oscillator a, b;
    OnePole lowpass, lowpass2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const float raw = a.Saw(hz * 1.004f) + b.Saw(hz * 0.996f);
        const float wobble = 1.0f + 0.25f * static_cast<float>(std::sin(2.0 * PI * 0.3 * t));
        out[i] = lowpass2.LowPass(lowpass.LowPass(raw, brightness * wobble), brightness * wobble) *
                 Gate(t, length + 0.6, 0.35, 0.6) * 0.12f;
    }
    return out;
}

std::vector<float> BassNote(float hz, double length)
{
    std::vector<float> out(static_cast<std::size_t>((length + 0.05) * SAMPLE_RATE));
    Oscillator tone, sub;
    OnePole lowpass;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const float body = lowpass.LowPass(tone.Saw(hz), 300.0f + 1200.0f * Pluck(t, 0.002, 0.06)) + 0.6f * sub.Sine(hz);
        out[i] = body * Pluck(t, 0.004, 0.25) * Gate(t, length + 0.05, 0.0, 0.03) * 0.45f;
    }
    return out;
}

std::vector<float> PluckNote(float hz, double decay, float duty, float vibrato)
{
    std::vector<float> out(static_cast<std::size_t>(decay * 4.0 * SAMPLE_RATE));
    Oscillator tone, octave;
    OnePole lowpass;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const float wobble = vibrato == 0.0f ? 1.0f
                                             : 1.0f + vibrato * static_cast<float>(std::sin(2.0 * PI * 5.5 * t)) *
                                                          std::min(1.0f, static_cast<float>(t) * 4.0f);
        const float raw = tone.Square(hz * wobble, duty) * 0.5f + octave.Triangle(hz * 2.0f * wobble) * 0.3f;
        out[i] = lowpass.LowPass(raw, 900.0f + 5000.0f * Pluck(t, 0.002, decay * 0.5)) * Pluck(t, 0.004, decay) * 0.3f;
    }
    Declick(out, 0.002, 0.02);
    return out;
}

std::vector<float> Kick()
{
    std::vector<float> out(static_cast<std::size_t>(0.35 * SAMPLE_RATE));
    Oscillator tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        out[i] = tone.Sine(Glide(t, 150.0f, 45.0f, 0.08)) * Pluck(t, 0.001, 0.12) * 0.8f;
    }
    Declick(out, 0.0005, 0.02);
    return out;
}

std::vector<float> Snare(std::uint32_t seed)
{
    std::vector<float> out(static_cast<std::size_t>(0.25 * SAMPLE_RATE));
    Noise noise(seed);
    OnePole highpass;
    Oscillator body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        out[i] = highpass.HighPass(noise.Next(), 1200.0f) * Pluck(t, 0.001, 0.06) * 0.45f +
                 body.Sine(Glide(t, 240.0f, 180.0f, 0.05)) * Pluck(t, 0.001, 0.04) * 0.35f;
    }
    Declick(out, 0.0005, 0.02);
    return out;
}

std::vector<float> HiHat(std::uint32_t seed, double decay)
{
    std::vector<float> out(static_cast<std::size_t>(decay * 6.0 * SAMPLE_RATE));
    Noise noise(seed);
    OnePole highpass, highpass2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        out[i] = highpass2.HighPass(highpass.HighPass(noise.Next(), 7000.0f), 7000.0f) * Pluck(t, 0.0005, decay) * 0.3f;
    }
    Declick(out, 0.0005, 0.005);
    return out;
}

// A ping-pong echo over a stereo bus, `delay` seconds, mixed into `out`. Runs over the whole double
// length, so echoes of the first pass reach into the second.
void Echo(const Buffer& bus, Buffer& out, double delay, float feedback, float mix)
{
    const auto d = static_cast<std::size_t>(delay * SAMPLE_RATE);
    std::vector<float> left(bus.frames(), 0.0f), right(bus.frames(), 0.0f);
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        const float inL = bus.samples[i * 2];
        const float inR = bus.samples[i * 2 + 1];
        const float fromL = i >= d ? left[i - d] : 0.0f;
        const float fromR = i >= d ? right[i - d] : 0.0f;
        left[i] = (inR + fromR) * feedback;  // crosses over: ping-pong
        right[i] = (inL + fromL) * feedback;
        out.samples[i * 2] += inL + left[i] * mix;
        out.samples[i * 2 + 1] += inR + right[i] * mix;
    }
}

} // namespace

const std::vector<TrackRecipe>& TrackSpecs()
{
    // C major: 60 = C4. Chords per bar.
    static const std::vector<TrackRecipe> recipes{
        // Calm and open: A minor, F, C, G, twice with a lift at the end.
        {"main_menu", 96, 4, {57, 53, 48, 55, 57, 53, 50, 52}, {true, false, false, false, true, false, true, false},
         57, true, 7, 0.35f, 0.6f, false, 2, 1400.0f},
        // Bright and bouncy: C, G, A minor, F.
        {"world_1", 124, 4, {48, 55, 57, 53, 48, 55, 53, 55}, {false, false, true, false, false, false, false, false},
         48, false, 21, 1.0f, 1.0f, false, 4, 1800.0f},
        // Driving: D minor, B flat, C, A (the major dominant).
        {"world_2", 132, 4, {50, 46, 48, 45, 50, 46, 48, 45}, {true, false, false, false, true, false, false, false},
         50, true, 34, 1.0f, 1.0f, true, 4, 2200.0f},
        // Flowing, in three: E minor, C, G, D, with a turn through A minor at the end.
        {"world_3", 138, 3, {52, 48, 55, 50, 52, 48, 57, 47}, {true, false, false, false, true, false, true, false},
         52, true, 47, 0.7f, 0.9f, false, 2, 1600.0f},
        // Tense and pounding: F minor, D flat, E flat, C (the major dominant).
        {"world_4", 140, 4, {53, 49, 51, 48, 53, 49, 51, 48}, {true, false, false, false, true, false, false, false},
         53, true, 58, 1.0f, 1.0f, true, 4, 2600.0f},
        // Hushed and uneasy: B minor, G, E minor, F sharp, in triplets under a dark pad.
        {"world_5", 112, 4, {47, 43, 52, 54, 47, 43, 52, 54}, {true, false, true, false, true, false, true, false},
         47, true, 69, 0.6f, 0.7f, false, 3, 1100.0f},
        // The level-cleared jingle: C, F, G, C, triumphant and short.
        {"level_cleared", 120, 4, {48, 53, 55, 48}, {false, false, false, false}, 60, false, 5, 0.6f, 1.0f, false, 4,
         2600.0f},
    };
    return recipes;
}

Buffer RenderTrack(const TrackRecipe& recipe)
{
    const double beat = 60.0 / recipe.bpm;
    const double bar = beat * recipe.beatsPerBar;
    const int bars = static_cast<int>(recipe.roots.size());
    const double loop = bar * bars;
    // Two passes: the second holds the tails of the first, which is what a listener hears when it loops.
    Buffer dry(2, loop * 2.0);
    Buffer echoBus(2, loop * 2.0);
    Noise melody(recipe.seed);
    // The lead's phrase: four bars of rhythm and contour, chosen once and repeated, so it sounds composed.
    std::vector<std::pair<double, int>> phrase; // beat offset in the 4-bar phrase, scale degree offset
    {
        int degree = 4;
        for (int b = 0; b < 4 * recipe.beatsPerBar; ++b) {
            const bool rest = melody.Below(5) == 0 && b % recipe.beatsPerBar != 0;
            if (rest) {
                continue;
            }
            phrase.emplace_back(b, degree);
            if (melody.Below(3) == 0) {
                phrase.emplace_back(b + 0.5, degree + (melody.Below(2) ? 1 : -1));
            }
            degree += melody.Below(5) - 2;
            degree = std::clamp(degree, 0, 9);
        }
    }

    for (int pass = 0; pass < 2; ++pass) {
        for (int b = 0; b < bars; ++b) {
            const double barStart = pass * loop + b * bar;
            // Of the first pass only the tails matter: the bars that end near the loop point.
            if (pass == 0 && barStart + bar < loop - TAIL_SECONDS) {
                continue;
            }
            const Chord chord = ChordOf(recipe.roots[static_cast<std::size_t>(b)], recipe.minor[static_cast<std::size_t>(b)]);
            // Pad: the chord an octave up, spread left to right.
            for (int k = 0; k < 3; ++k) {
                dry.Mix(PadNote(NoteHz(chord.notes[k] + 12), bar, recipe.padBrightness), barStart, 1.0f, -0.5f + 0.5f * k);
            }
            // Bass: root on the beat, fifth on the last off-beat.
            for (int q = 0; q < recipe.beatsPerBar * 2; ++q) {
                if (recipe.drums < 0.5f && q % 2 == 1) {
                    continue;
                }
                const int note = (q == recipe.beatsPerBar * 2 - 1) ? chord.notes[2] - 12 : chord.notes[0] - 12;
                dry.Mix(BassNote(NoteHz(note), beat * 0.45), barStart + q * beat * 0.5, 1.0f, 0.0f);
            }
            // Arpeggio: chord tones up and down.
            if (recipe.arpeggioSteps > 0) {
                const int steps = recipe.arpeggioSteps * recipe.beatsPerBar;
                static const int ORDER[6] = {0, 1, 2, 3, 2, 1};
                for (int s = 0; s < steps; ++s) {
                    const int index = ORDER[s % 6];
                    const int note = index == 3 ? chord.notes[0] + 24 : chord.notes[index] + 12;
                    echoBus.Mix(PluckNote(NoteHz(note), 0.12, 0.25f, 0.0f), barStart + s * beat / recipe.arpeggioSteps,
                                s % 2 ? 0.45f : 0.6f, s % 2 ? 0.45f : -0.45f);
                }
            }
            // Lead: the phrase, each note moved to the nearest tone of this bar's chord on strong beats.
            if (recipe.lead > 0.0f) {
                const int phraseBar = b % 4;
                for (const auto& [offset, degree] : phrase) {
                    if (offset < phraseBar * recipe.beatsPerBar || offset >= (phraseBar + 1) * recipe.beatsPerBar) {
                        continue;
                    }
                    int note = ScaleNote(recipe.scaleRoot + 12, recipe.minorKey, degree);
                    const double inBar = offset - phraseBar * recipe.beatsPerBar;
                    if (std::fmod(inBar, 1.0) == 0.0) {
                        int best = note;
                        for (int k = 0; k < 3; ++k) {
                            for (int octave = -24; octave <= 36; octave += 12) {
                                const int candidate = chord.notes[k] + octave;
                                if (std::abs(candidate - note) < std::abs(best - note) || best == note) {
                                    best = std::abs(candidate - note) <= 2 ? candidate : best;
                                }
                            }
                        }
                        note = best;
                    }
                    // The last bar of the loop closes on the root.
                    if (b == bars - 1 && inBar >= recipe.beatsPerBar - 1) {
                        note = chord.notes[0] + 24;
                    }
                    echoBus.Mix(PluckNote(NoteHz(note), 0.35, 0.5f, 0.006f), barStart + inBar * beat, recipe.lead * 0.8f,
                                0.1f);
                }
            }
            // Drums.
            if (recipe.drums > 0.0f) {
                for (int q = 0; q < recipe.beatsPerBar; ++q) {
                    const double at = barStart + q * beat;
                    if (recipe.fourOnTheFloor || q % 2 == 0) {
                        dry.Mix(Kick(), at, recipe.drums);
                    }
                    if (q % 2 == 1 && recipe.drums >= 0.5f) {
                        dry.Mix(Snare(static_cast<std::uint32_t>(b * 8 + q + 1)), at, recipe.drums, 0.1f);
                    }
                    for (int h = 0; h < 2; ++h) {
                        dry.Mix(HiHat(static_cast<std::uint32_t>(b * 16 + q * 2 + h + 7), h ? 0.02 : 0.035),
                                at + h * beat * 0.5, recipe.drums * (h ? 0.5f : 0.7f), 0.35f);
                    }
                }
            }
        }
    }

    Buffer mixed(2, loop * 2.0);
    Echo(echoBus, mixed, beat * 0.75, 0.35f, 0.6f);
    for (std::size_t i = 0; i < mixed.samples.size(); ++i) {
        mixed.samples[i] += dry.samples[i];
    }
    // Keep the second pass only.
    Buffer out(2, loop);
    const std::size_t offset = mixed.frames() - out.frames();
    std::copy(mixed.samples.begin() + static_cast<std::ptrdiff_t>(offset * 2), mixed.samples.end(), out.samples.begin());
    // Headroom for the lossy encoder, which may overshoot the peaks a little.
    out.Normalize(0.8f);
    return out;
}

} // namespace kelvane::audiogen
