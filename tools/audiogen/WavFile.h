#pragma once
#include <string>

#include "Synth.h"

namespace kelvane::audiogen {

// Writes 16-bit PCM; samples beyond -1..1 are clamped. False when the file cannot be written.
bool WriteWav(const std::string& path, const Buffer& buffer);

} // namespace kelvane::audiogen
