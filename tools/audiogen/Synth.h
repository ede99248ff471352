#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvane::audiogen {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;

// A mono or stereo buffer of float samples in -1..1 at SAMPLE_RATE.
struct Buffer {
    int channels = 1;
    std::vector<float> samples; // interleaved

    Buffer() = default;
    Buffer(int channelCount, double seconds)
        : channels(channelCount), samples(static_cast<std::size_t>(seconds * SAMPLE_RATE) * channelCount, 0.0f)
    {
    }
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float& at(std::size_t frame, int channel) { return samples[frame * channels + channel]; }

    // Adds `mono` starting at `startSeconds`, panned (-1 left .. 1 right) when this buffer is stereo.
    void Mix(const std::vector<float>& mono, double startSeconds, float gain = 1.0f, float pan = 0.0f);
    float Peak() const;
    // Scales so that the loudest sample reaches `peak`.
    void Normalize(float peak);
};

// Repeatable noise for a recipe; each sound seeds its own.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }
    // A whole number in [0, n).
    int Below(int n) { return static_cast<int>((Next() * 0.5f + 0.5f) * static_cast<float>(n) * 0.99999f); }

private:
    std::uint32_t m_state;
};

// One-pole filters; cutoff in Hz, may change per sample.
class OnePole {
public:
    float LowPass(float in, float cutoff)
    {
        // w / (1 + w) is close to 1 - exp(-w) across the audible range and much cheaper per sample.
        const float w = static_cast<float>(2.0 * PI) * cutoff / SAMPLE_RATE;
        const float a = w / (1.0f + w);
        m_state += a * (in - m_state);
        return m_state;
    }
    float HighPass(float in, float cutoff) { return in - LowPass(in, cutoff); }

private:
    float m_state = 0.0f;
};

// Chamberlin state-variable filter: low, band and high pass at once.
class StateVariable {
public:
    void Process(float in, float cutoff, float resonance);
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;
};

// Band-limited oscillators (polyBLEP edges), one instance per voice; frequency in Hz per sample.
class Oscillator {
public:
    float Sine(float hz) { return static_cast<float>(std::sin(2.0 * PI * Advance(hz))); }
    float Triangle(float hz);
    float Saw(float hz);
    float Square(float hz, float duty = 0.5f);
    double phase() const { return m_phase; }

private:
    double Advance(float hz);
    double m_phase = 0.0;
    float m_triangle = 0.0f;
};

// Attack, then exponential decay to silence; time in seconds.
float Pluck(double t, double attack, double decay);
// Linear attack, sustain at 1, linear release ending at `length`.
float Gate(double t, double length, double attack, double release);
// Exponential glide from `from` to `to` Hz over `seconds`, then holding.
float Glide(double t, float from, float to, double seconds);
// Frequency of a MIDI note number.
float NoteHz(int midi);

// Short fades at both ends so nothing starts or stops with a click.
void Declick(std::vector<float>& mono, double fadeInSeconds = 0.002, double fadeOutSeconds = 0.01);

} // namespace kelvane::audiogen
