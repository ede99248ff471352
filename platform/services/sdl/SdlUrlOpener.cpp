/*
 * Passes a URL to SDL unless the run is headless, and returns true only when SDL reports success;
 * each outcome is logged.
 */
#include "platform/services/sdl/SdlUrlOpener.h"

#include <SDL.h>

#include "platform/objects/Log.h"

namespace kelvane {

bool SdlUrlOpener::OpenAllowed(const std::string& url)
{
    if (m_headless) {
        Log::Info("[OpenURL] Headless run, not opening " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("[OpenURL] Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    Log::Info("[OpenURL] Opened " + url);
    return true;
}

} // namespace kelvane
