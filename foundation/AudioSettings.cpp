/*
 * Reads each switch afresh from the current run's preferences on every call, so nothing is cached
 * and a stored change counts at once.
 */
#include "foundation/AudioSettings.h"

#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

bool Switch(const char* key) { return Runtime::Current().preferences().GetInt(key, 1) != 0; }

} // namespace

bool AudioSettings::EnableSoundFX() { return Switch(PrefsKey_EnableSoundFX); }
bool AudioSettings::EnableVoices() { return Switch(PrefsKey_EnableVoices); }
bool AudioSettings::EnableMusic() { return Switch(PrefsKey_EnableMusic); }

} // namespace kelvane
