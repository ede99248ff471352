/*
 * Returns the language of SDL's first preferred locale in lower case, or an empty string when SDL
 * reports none.
 */
#include <cctype>

#include <SDL.h>

#include "platform/SystemLocale.h"

namespace kelvane {

std::string SystemLanguageCode()
{
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            code = locales[0].language;
        }
        SDL_free(locales);
    }
    for (char& c : code) {
        // tolower is undefined for negative values, hence the unsigned cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

} // namespace kelvane
