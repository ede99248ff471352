/*
 * Stores a sample buffer as a WAV file: a 44-byte header, then the interleaved samples as the
 * buffer holds them, with each number split by shifts so that it lands low byte first, as RIFF
 * wants, whatever the host's byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace kelvane::audiogen {
namespace {

void Put32(std::ofstream& out, std::uint32_t v)
{
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, std::uint16_t v)
{
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

} // namespace

bool WriteWav(const std::string& path, const Buffer& buffer)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(buffer.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(buffer.channels);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, SAMPLE_RATE);
    Put32(out, SAMPLE_RATE * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : buffer.samples) {
        // Clamping comes first so the product fits 16 bits: 2.0 gives 32767, -2.0 gives -32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    return static_cast<bool>(out);
}

} // namespace kelvane::audiogen
