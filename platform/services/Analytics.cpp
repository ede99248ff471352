/*
 * Maps a level event to its name; a value outside the enum, as from a cast, gives "level_unknown".
 */
#include "platform/services/Analytics.h"

namespace kelvane {

const char* Analytics::LevelEventName(LevelEvent event)
{
    switch (event) {
    case LevelEvent::Start:
        return "level_start";
    case LevelEvent::Complete:
        return "level_complete";
    case LevelEvent::Fail:
        return "level_fail";
    }
    return "level_unknown";
}

} // namespace kelvane
