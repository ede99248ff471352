// kelvane-save: reads and writes the game's save file by hand.
//
//   kelvane-save decode FILE [--key FILE]   the plain JSON of a save file, on standard output
//   kelvane-save encode IN OUT [--key FILE] plain JSON in IN, the save file OUT written whole or not at all
//   kelvane-save encode [--key FILE]        plain JSON on standard input, the save file's text on standard output
//
// The key defaults to the one in the game's data folder. Exit status: 0 done, 1 the input is not a save
// file the game would use (empty, not Base64, or not a record its reader takes; the reader's reason goes
// to standard error, and decode still prints whatever text it could unscramble, for mending by hand),
// 2 wrong usage or a file that cannot be read or written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/FileStorage.h"
#include "platform/storage/Paths.h"
#include "progress/SaveData.h"
#include "progress/Scramble.h"

namespace kelvane {
namespace {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_BAD_INPUT = 1;
constexpr int EXIT_USAGE = 2;

// Why the game's own reader would throw this text away, or nothing when it would use it.
std::optional<std::string> RefusalOf(const std::string& json)
{
    if (json.empty()) {
        return "empty";
    }
    const SaveData::ParseResult parsed = SaveData::FromJson(json);
    if (parsed.record) {
        return std::nullopt;
    }
    return std::string(parsed.error == SaveData::ParseError::JsonFormat ? "not JSON: " : "not a save record: ") +
           parsed.message;
}

const char* USAGE = "usage: kelvane-save decode FILE [--key FILE]\n"
                    "       kelvane-save encode IN OUT [--key FILE]\n"
                    "       kelvane-save encode [--key FILE]   (plain JSON on standard input)\n"
                    "The key defaults to the one in the game's data folder.\n";


int Run(const std::vector<std::string>& args)
{
    std::string command;
    std::string file;
    std::string output; // encode IN OUT
    std::string keyPath = Paths::ResourceDir() + "/" + Scramble::KEY_RESOURCE;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--key" && i + 1 < args.size()) {
            keyPath = args[++i];
        } else if (command.empty()) {
            command = args[i];
        } else if (file.empty()) {
            file = args[i];
        } else if (command == "encode" && output.empty()) {
            output = args[i];
        } else {
            std::fputs(USAGE, stderr);
            return EXIT_USAGE;
        }
    }
    if (!((command == "decode" && !file.empty()) || (command == "encode" && file.empty() == output.empty()))) {
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }
    const auto keyText = FileStorage::ReadPath(keyPath);
    if (!keyText) {
        std::fprintf(stderr, "kelvane-save: cannot read the key %s\n", keyPath.c_str());
        return EXIT_USAGE;
    }
    const auto key = Scramble::KeyFromResourceText(*keyText);
    if (!key) {
        return EXIT_USAGE;
    }

    if (command == "decode") {
        const auto text = FileStorage::ReadPath(file);
        if (!text) {
            std::fprintf(stderr, "kelvane-save: cannot read %s\n", file.c_str());
            return EXIT_USAGE;
        }
        const auto plain = Scramble::Decrypt(*text, *key);
        if (!plain) {
            std::fprintf(stderr, "kelvane-save: %s is not a save file (not Base64)\n", file.c_str());
            return EXIT_BAD_INPUT;
        }
        std::cout << *plain << '\n';
        if (const auto refusal = RefusalOf(*plain)) {
            std::fprintf(stderr, "kelvane-save: %s is not a save file the game can use: %s\n", file.c_str(),
                         refusal->c_str());
            return EXIT_BAD_INPUT;
        }
        return EXIT_DONE;
    }

    std::string input;
    if (file.empty()) {
        std::ostringstream stream;
        stream << std::cin.rdbuf();
        input = stream.str();
    } else if (const auto text = FileStorage::ReadPath(file)) {
        input = *text;
    } else {
        std::fprintf(stderr, "kelvane-save: cannot read %s\n", file.c_str());
        return EXIT_USAGE;
    }
    while (!input.empty() && (input.back() == '\n' || input.back() == '\r')) {
        input.pop_back(); // the line break a shell's echo or an editor adds
    }
    // A text the game could not read back would only make it start over: refuse it here.
    if (const auto refusal = RefusalOf(input)) {
        std::fprintf(stderr, "kelvane-save: the input is %s\n", refusal->c_str());
        return EXIT_BAD_INPUT;
    }
    if (output.empty()) {
        std::cout << Scramble::Encrypt(input, *key);
        return EXIT_DONE;
    }
    // Through a temporary file and a rename, as the game saves: OUT is the old file or the new one.
    const std::filesystem::path target = std::filesystem::absolute(output);
    const auto written =
        FileStorage(target.parent_path().string()).Write(target.filename().string(), Scramble::Encrypt(input, *key));
    if (!written.ok) {
        std::fprintf(stderr, "kelvane-save: cannot write %s: %s\n", output.c_str(), written.error.c_str());
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv) { return kelvane::Run(std::vector<std::string>(argv + 1, argv + argc)); }
