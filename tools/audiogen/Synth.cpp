/*
 * Provides the building blocks for sound synthesis: oscillators, a resonant filter, envelopes,
 * pitch helpers and a buffer to mix into. Oscillators and the filter keep state and advance one
 * sample per call, while the envelopes and glides depend on the time passed in alone. Finished
 * mono notes are placed into a Buffer with Mix, and Normalize comes last because it scales
 * whatever has been summed.
 */
#include "Synth.h"

#include <algorithm>

namespace kelvane::audiogen {

void Buffer::Mix(const std::vector<float>& mono, double startSeconds, float gain, float pan)
{
    // The start must not be negative, as it is converted to an unsigned index. Samples past the
    // buffer's end are dropped.
    const auto start = static_cast<std::size_t>(startSeconds * SAMPLE_RATE);
    // Equal-power pan.
    const float angle = static_cast<float>((pan + 1.0f) * 0.25f * PI);
    // The factor, the square root of 2, makes a centred sound come out at gain 1 on both sides;
    // hard left gives 1.41 and 0.
    const float left = channels == 2 ? std::cos(angle) * 1.41421356f : 1.0f;
    const float right = channels == 2 ? std::sin(angle) * 1.41421356f : 1.0f;
    for (std::size_t i = 0; i < mono.size() && start + i < frames(); ++i) {
        at(start + i, 0) += mono[i] * gain * left;
        if (channels == 2) {
            at(start + i, 1) += mono[i] * gain * right;
        }
    }
}

float Buffer::Peak() const
{
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

void Buffer::Normalize(float peak)
{
    const float current = Peak();
    if (current <= 0.0f) {
        return;
    }
    const float scale = peak / current;
    for (float& s : samples) {
        s *= scale;
    }
}

void StateVariable::Process(float in, float cutoff, float resonance)
{
    // Stable up to about a sixth of the sample rate; clamp there.
    const float limited = std::min(cutoff, SAMPLE_RATE / 6.0f);
    const float f = 2.0f * static_cast<float>(std::sin(PI * limited / SAMPLE_RATE));
    const float q = 1.0f / std::max(resonance, 0.5f);
    // The order matters: low uses the previous band, high the new low, and band the new high.
    low += f * band;
    high = in - low - q * band;
    band += f * high;
}

double Oscillator::Advance(float hz)
{
    const double current = m_phase;
    // The phase is kept in 0 to 1, and the value before the step is returned, so the first sample
    // sits at the starting phase.
    m_phase += hz / SAMPLE_RATE;
    m_phase -= std::floor(m_phase);
    return current;
}

namespace {
// The polyBLEP correction near a discontinuity at phase 0; dt is the phase step.
float PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}
} // namespace

float Oscillator::Saw(float hz)
{
    const double dt = hz / SAMPLE_RATE;
    const double t = Advance(hz);
    return static_cast<float>(2.0 * t - 1.0) - PolyBlep(t, dt);
}

float Oscillator::Square(float hz, float duty)
{
    const double dt = hz / SAMPLE_RATE;
    const double t = Advance(hz);
    float value = t < duty ? 1.0f : -1.0f;
    value += PolyBlep(t, dt);
    // Moves the falling edge to phase 0, where PolyBlep expects it: with a duty of 0.25, t = 0.25
    // becomes 1.0 and wraps to 0.
    double shifted = t + (1.0 - duty);
    shifted -= std::floor(shifted);
    value -= PolyBlep(shifted, dt);
    return value;
}

float Oscillator::Triangle(float hz)
{
    // A leaky integral of the square.
    const float square = Square(hz);
    // Half a cycle at +1 climbs by 2 at any pitch, so the level doesn't depend on hz. The leak
    // lets offsets die away.
    m_triangle = 0.999f * m_triangle + square * (4.0f * hz / SAMPLE_RATE);
    return m_triangle;
}

float Pluck(double t, double attack, double decay)
{
    if (t < 0.0) {
        return 0.0f;
    }
    if (t < attack) {
        return static_cast<float>(t / attack);
    }
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Gate(double t, double length, double attack, double release)
{
    if (t < 0.0 || t > length) {
        return 0.0f;
    }
    const double in = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double out = release > 0.0 ? std::min(1.0, (length - t) / release) : 1.0;
    return static_cast<float>(std::min(in, out));
}

float Glide(double t, float from, float to, double seconds)
{
    const double x = std::clamp(t / seconds, 0.0, 1.0);
    // Equal times give equal ratios, as pitch is heard: halfway from 280 to 1500 is about 648.
    // Both ends must be nonzero and share a sign.
    return static_cast<float>(from * std::pow(static_cast<double>(to) / from, x));
}

float NoteHz(int midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0)); }

void Declick(std::vector<float>& mono, double fadeInSeconds, double fadeOutSeconds)
{
    const auto in = static_cast<std::size_t>(fadeInSeconds * SAMPLE_RATE);
    const auto out = static_cast<std::size_t>(fadeOutSeconds * SAMPLE_RATE);
    for (std::size_t i = 0; i < in && i < mono.size(); ++i) {
        mono[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    // Runs backwards from the last sample, which becomes exactly 0. A zero fade skips the loop and
    // its division.
    for (std::size_t i = 0; i < out && i < mono.size(); ++i) {
        mono[mono.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

} // namespace kelvane::audiogen
