#pragma once
#include <string>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"

namespace kelvane::test {

// `kelvane --headless --level 1-1 --bot BOT --data-dir D --input-script D/script.txt --ui-log D/ui.log`,
// with `script` written into the data folder first.
inline CommandLine ScriptedLevel(const TempFolder& data, const std::string& bot, const std::string& script)
{
    data.WriteFile("script.txt", script);
    CommandLine options;
    options.headless = true;
    options.level = std::make_pair(1, 1);
    options.bot = bot;
    options.dataDir = data.path();
    options.inputScript = data / "script.txt";
    options.uiLog = data / "ui.log";
    return options;
}

// Frames of the run's fixed step for `seconds` of play, as the headless game runs them.
inline void PlayFor(Runtime& run, double seconds)
{
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
        run.Frame(run.time().fixedDeltaTime());
    }
}

} // namespace kelvane::test
