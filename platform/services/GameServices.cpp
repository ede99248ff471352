/*
 * Names request statuses, with "UnknownError" for a number outside the enum, and checks saved game
 * names.
 */
#include "platform/services/GameServices.h"

#include <algorithm>

namespace kelvane {

const char* GameServices::StatusName(Status status)
{
    switch (status) {
    case Status::Success:
        return "Success";
    case Status::TimeoutError:
        return "TimeoutError";
    case Status::InternalError:
        return "InternalError";
    case Status::AuthenticationError:
        return "AuthenticationError";
    case Status::BadInputError:
        return "BadInputError";
    }
    return "UnknownError";
}

bool GameServices::IsValidSavedGameName(const std::string& name)
{
    constexpr std::size_t MAX_NAME_LENGTH = 100;
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.') {
        return false;
    }
    // Plain ASCII ranges keep the result independent of the locale and refuse every byte of an
    // accented UTF-8 letter. "slot_1.bak" passes; ".slot", "my slot" and a name of 101 characters
    // do not.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

} // namespace kelvane
