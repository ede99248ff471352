/*
 * Turns the command-line arguments into options and runs the game with them: a parse error prints
 * the help and exits with 2, a help request exits with 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    kelvane::CommandLine options;
    if (auto error = kelvane::CommandLine::Parse(args, options)) {
        std::fprintf(stderr, "kelvane: %s\n\n%s", error->c_str(), kelvane::CommandLine::HelpText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kelvane::CommandLine::HelpText().c_str(), stdout);
        return 0;
    }
    return kelvane::Game(options).Run();
}
