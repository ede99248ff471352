/*
 * Keeps SDL from installing its own signal handlers; call it before SDL_Init.
 */
#include <SDL.h>

#include "platform/objects/Process.h"

namespace kelvane {

void UseDefaultSignalHandling() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

} // namespace kelvane
