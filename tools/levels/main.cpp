// kelvane-levels: checks the level catalogue and scrambles or unscrambles catalogue and save texts.
//
//   kelvane-levels check FILE [--scrambled] [--bricks FILE] [--key FILE] [--pending-template NAME]... [--quiet]
//   kelvane-levels encode [--key FILE]    (standard input to standard output)
//   kelvane-levels decode [--key FILE]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <algorithm>
#include <set>

#include "app/PlayScene.h"
#include "progress/BrickTables.h"
#include "core/BrickGridLayout.h"
#include "core/LevelCatalogueCheck.h"
#include "progress/LevelData.h"
#include "core/LevelLayout.h"
#include "platform/storage/FileStorage.h"
#include "platform/objects/Log.h"
#include "platform/storage/Paths.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/TemplateLibrary.h"
#include "progress/Scramble.h"

namespace kelvane {
namespace {

// Check returns EXIT_LOGGED when a line was logged, Decode when the text does not decrypt.
// EXIT_UNREADABLE covers wrong usage, a file or key that cannot be read, and a catalogue or brick
// table that does not parse.
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_LOGGED = 1;
constexpr int EXIT_UNREADABLE = 2;
constexpr const char* TAMPERED = "Savefile has been tampered by user. Unable to decrypt.";

const char* USAGE =
    "usage: kelvane-levels check FILE [--scrambled] [--bricks FILE] [--key FILE] [--pending-template NAME]... [--quiet]\n"
    "       kelvane-levels encode [--key FILE]   (standard input to standard output)\n"
    "       kelvane-levels decode [--key FILE]\n"
    "The key and the brick tables default to the game's data folder. A pending template is one the game\n"
    "does not have yet: its absence is noted on standard error instead of counted as a fault.\n";


std::string ReadStdin()
{
    std::ostringstream text;
    // On empty input this insertion only sets the failbit of `text`, so the result is still an
    // empty string.
    text << std::cin.rdbuf();
    return text.str();
}

std::string LowerLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the three cases; without a default label a compiler can
    // point out a level added later.
    return "info";
}

// An empty path means the option was not given; ParseArguments fills both paths before it hands
// the options out.
struct Options {
    std::string command;
    std::string file;
    bool scrambled = false;
    std::string bricksPath;
    std::string keyPath;
    std::vector<std::string> pendingTemplates;
    bool quiet = false; // check: the summary only when something was logged (the build's own check)
};

// Takes the command from the first argument and the rest in any order. Whatever no branch accepts
// ends the parse with nothing, which main answers with the usage text.
std::optional<Options> ParseArguments(const std::vector<std::string>& args)
{
    if (args.empty()) {
        return std::nullopt;
    }
    Options options;
    options.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--scrambled") {
            options.scrambled = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--pending-template" && i + 1 < args.size()) {
            // The increment steps over the value so that the loop does not read it as an argument
            // of its own. A flag that stands last has no value and falls through to the refusal:
            // in "check a.txt --key" the index is 2 of 3 arguments, so 2 + 1 < 3 fails.
            options.pendingTemplates.push_back(args[++i]);
        } else if ((arg == "--bricks" || arg == "--key") && i + 1 < args.size()) {
            (arg == "--bricks" ? options.bricksPath : options.keyPath) = args[++i];
        } else if (options.command == "check" && options.file.empty() && arg.rfind("--", 0) != 0) {
            // Only the first bare word becomes the file; "check a b" is refused at b because the
            // file is already set.
            options.file = arg;
        } else {
            return std::nullopt;
        }
    }
    // The loop does not judge the command itself, so an unknown one is caught here, as is a check
    // without a file.
    if (options.command == "check" ? options.file.empty()
                                   : (options.command != "encode" && options.command != "decode")) {
        return std::nullopt;
    }
    // Defaults are filled in after the loop, so a path from the command line wins wherever it
    // stood.
    const std::string dataDir = Paths::ResourceDir();
    if (options.bricksPath.empty()) {
        options.bricksPath = dataDir + "/" + BrickTables::RESOURCE_NAME;
    }
    if (options.keyPath.empty()) {
        options.keyPath = dataDir + "/" + Scramble::KEY_RESOURCE;
    }
    return options;
}

// Prints the reason for either failure itself, so callers only have to turn an empty result into
// an exit status.
std::optional<std::string> LoadKey(const std::string& path)
{
    const auto text = FileStorage::ReadPath(path);
    if (!text) {
        std::fprintf(stderr, "kelvane-levels: cannot read the key %s\n", path.c_str());
        return std::nullopt;
    }
    auto key = Scramble::KeyFromResourceText(*text);
    if (!key) {
        std::fprintf(stderr, "kelvane-levels: %s is not a usable key\n", path.c_str());
    }
    return key;
}

// Runs the steps in order of need: text, catalogue, brick tables, then the checks that use both.
// Faults found by the checks are gathered as log lines and decide the exit status, while a step
// that cannot supply its input ends the run at once.
int Check(const Options& options)
{
    // Created ahead of every step that may log, since the result is worked out from what it holds.
    LogCapture log;
    // The layout is tried on several screen shapes, which repeat the same faults: each line shows once.
    std::vector<LogCapture::Line> lines;
    // Moves new lines over in the order they first appeared, so A, B, A leaves A, B. Clearing the
    // log afterwards keeps a later call from going through the same lines again.
    auto collect = [&] {
        for (const LogCapture::Line& line : log.Lines()) {
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
                lines.push_back(line);
            }
        }
        log.Clear();
    };
    // Flushing stdout puts the log lines ahead of the messages that follow on stderr when both go
    // to the same place.
    auto flush = [&] {
        collect();
        for (const LogCapture::Line& line : lines) {
            std::printf("%s: %s\n", LowerLevelName(line.level).c_str(), line.text.c_str());
        }
        std::fflush(stdout);
    };

    auto text = FileStorage::ReadPath(options.file);
    if (!text) {
        std::fprintf(stderr, "kelvane-levels: cannot read %s\n", options.file.c_str());
        return EXIT_UNREADABLE;
    }
    if (options.scrambled) {
        const auto key = LoadKey(options.keyPath);
        if (!key) {
            return EXIT_UNREADABLE;
        }
        auto plain = Scramble::Decrypt(*text, *key);
        if (!plain) {
            Log::Warning(TAMPERED);
        }
        // A text that does not decrypt goes on as an empty one, and the parser decides whether the
        // run stops there. The warning has been logged by then.
        text = plain.value_or("");
    }
    std::string error;
    auto catalogue = LevelData::Parse(*text, &error);
    if (!catalogue) {
        flush();
        std::fprintf(stderr, "kelvane-levels: %s: %s\n", options.file.c_str(), error.c_str());
        return EXIT_UNREADABLE;
    }
    const auto bricksText = FileStorage::ReadPath(options.bricksPath);
    if (!bricksText) {
        std::fprintf(stderr, "kelvane-levels: cannot read %s\n", options.bricksPath.c_str());
        return EXIT_UNREADABLE;
    }
    auto definitions = BrickTables::ParseDefinitions(*bricksText, &error);
    if (!definitions) {
        std::fprintf(stderr, "kelvane-levels: %s: %s\n", options.bricksPath.c_str(), error.c_str());
        return EXIT_UNREADABLE;
    }

    catalogue->OnAwake();
    BrickTables tables;
    // The three parts are moved into the tables, so `definitions` must not be read after this.
    tables.Build(std::move(definitions->presets), std::move(definitions->colors), std::move(definitions->materials));
    const LevelCatalogueCheck::Summary summary = LevelCatalogueCheck::ResolveEveryCell(*catalogue, tables);

    // The templates the play scene registers, looked up by name only (none is built).
    Runtime run;
    PlayScene::RegisterTemplates(run.templates());
    std::set<std::string> waiting;
    // Answers true for a pending template as well, so its absence is not reported as a fault, but
    // remembers the name in `waiting`. A name counts as waiting only if a level asked for it.
    const auto exists = [&](const std::string& name) {
        if (run.templates().IsRegistered(name)) {
            return true;
        }
        const bool pending = std::find(options.pendingTemplates.begin(), options.pendingTemplates.end(), name) !=
                             options.pendingTemplates.end();
        if (pending) {
            waiting.insert(name);
        }
        return pending;
    };
    // This pass calls `exists` and so fills `waiting`; the notes on pending templates have to come
    // after it.
    LevelCatalogueCheck::LayOutEveryLevel(*catalogue, tables, exists, LevelLayout::TELEPORTER_TEMPLATE);
    // The rows a level may have on the reference play plane, measured as the level start measures them.
    LevelLayout measures;
    BrickPlayField reference;
    // The field is centred on x = 0: 9 wide from -4.5 reaches 4.5. A new width needs xMin set to
    // minus half of it.
    reference.screenWidth = 9.0f;
    reference.xMin = -4.5f;
    reference.topLine = measures.GetBallAreaTopBoundaryLine();
    reference.bricksMinY = measures.GetBricksMinY();
    LevelCatalogueCheck::CheckRowCounts(*catalogue, reference);

    flush();
    // Each pending name ends in one of three ways: registered by now, used but still absent, or
    // neither, which prints nothing. The notes go straight to stderr and are not in `lines`, so
    // they do not change the exit status.
    for (const std::string& name : options.pendingTemplates) {
        if (run.templates().IsRegistered(name)) {
            std::fprintf(stderr, "note: the template %s exists now; --pending-template %s is no longer needed\n",
                         name.c_str(), name.c_str());
        } else if (waiting.count(name)) {
            std::fprintf(stderr, "note: levels use the template %s, which the game does not have yet\n", name.c_str());
        }
    }
    // Quiet silences the summary of a run without log lines, never the exit status. The count is
    // of distinct lines, as repeats were dropped.
    if (!options.quiet || !lines.empty()) {
        std::printf("levels=%d bricks=%d lines=%zu\n", summary.levels, summary.bricks, lines.size());
    }
    return lines.empty() ? EXIT_CLEAN : EXIT_LOGGED;
}

// Loads the key before touching standard input, so a bad key fails without waiting for text. The
// result is written by length with no line break added.
int Encode(const Options& options)
{
    const auto key = LoadKey(options.keyPath);
    if (!key) {
        return EXIT_UNREADABLE;
    }
    const std::string scrambled = Scramble::Encrypt(ReadStdin(), *key);
    std::fwrite(scrambled.data(), 1, scrambled.size(), stdout);
    return EXIT_CLEAN;
}

// On failure nothing reaches standard output, and the status tells a text that does not decrypt
// (1) from a key that cannot be used (2).
int Decode(const Options& options)
{
    const auto key = LoadKey(options.keyPath);
    if (!key) {
        return EXIT_UNREADABLE;
    }
    const auto plain = Scramble::Decrypt(ReadStdin(), *key);
    if (!plain) {
        std::fprintf(stderr, "warning: %s\n", TAMPERED);
        return EXIT_LOGGED;
    }
    std::fwrite(plain->data(), 1, plain->size(), stdout);
    return EXIT_CLEAN;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    using namespace kelvane;
    const auto options = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fputs(USAGE, stderr);
        return EXIT_UNREADABLE;
    }
    if (options->command == "check") {
        return Check(*options);
    }
    // ParseArguments lets only three commands through, so what is neither check nor encode is
    // decode.
    return options->command == "encode" ? Encode(*options) : Decode(*options);
}
