/*
 * Starts SDL video without a display, then makes the window and its GL context in the order SDL
 * needs.
 */
#include "bench/support/OffscreenWindow.h"

#include <cstdio>

namespace kelvane::bench {

SDL_Window* OpenOffscreenWindow(const char* program, int width, int height)
{
    // SDL reads the driver hint when video starts, so it must be set before SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
        return nullptr;
    }
    // Attributes apply to windows created later, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow(program, 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) {
        std::fprintf(stderr, "%s: no GL ES 3.0 context: %s\n", program, SDL_GetError());
        return nullptr;
    }
    return window;
}

} // namespace kelvane::bench
