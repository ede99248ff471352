#pragma once
#include <SDL.h>

namespace kelvane::bench {

// A window on SDL's offscreen driver with a current GL ES 3.0 context and a 24-bit depth buffer (as the
// game's window has), for benchmarks that drive GL themselves. Null when SDL or the context cannot be
// made; the reason goes to stderr after `program`'s name.
SDL_Window* OpenOffscreenWindow(const char* program, int width, int height);

} // namespace kelvane::bench
