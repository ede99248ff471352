#include "foundation/AudioSettings.h"

#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

bool Switch(const char* key) { return Runtime::Current().preferences().GetInt(key, 1) != 0; }

} // namespace

bool AudioSettings::EnableSoundFX() { return Switch(PREFS_KEY_ENABLE_SOUND_FX); }
bool AudioSettings::EnableVoices() { return Switch(PREFS_KEY_ENABLE_VOICES); }
bool AudioSettings::EnableMusic() { return Switch(PREFS_KEY_ENABLE_MUSIC); }

} // namespace kelvane
