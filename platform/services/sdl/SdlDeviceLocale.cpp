/*
 * Turns the system's ordered list of preferred locales into one short lowercase language code,
 * taking the first entry that normalizes to something usable, or an empty string when none does.
 */
#include "platform/services/sdl/SdlDeviceLocale.h"

#include <SDL.h>

#include <cctype>

#include "platform/objects/Log.h"

namespace kelvane {

std::string SdlDeviceLocale::NormalizedLanguage(const std::string& language)
{
    std::string code;
    // "pt_BR.UTF-8" stops at '_' and gives "pt"; "C.UTF-8" stops at '.' with one letter and gives
    // "".
    for (char c : language) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            return {};
        }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code.size() == 2 || code.size() == 3 ? code : std::string();
}

std::string SdlDeviceLocale::LanguageCode()
{
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) {
        const std::string reason = SDL_GetError();
        Log::Info("[DeviceLocale] No preferred language" + (reason.empty() ? std::string() : ": " + reason));
        return {};
    }
    std::string code;
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* locale = locales; locale->language; ++locale) {
        code = NormalizedLanguage(locale->language);
        if (!code.empty()) {
            break;
        }
    }
    SDL_free(locales);
    return code;
}

} // namespace kelvane
