#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelvane {

// The one way the game turns a JSON text into a document: preferences, the save record, the level
// catalogue, the texts, the audio and brick tables, the project file and the game-services files all
// parse here. Beside the syntax, two things a hand-edited or damaged file can hold are refused: nesting
// deeper than MAX_DEPTH (the library's printing and copying recurse, so a file nested tens of thousands
// of levels deep would overflow the stack) and a NUL byte (the library's reader takes it for the end of
// the text and would ignore everything after it). A refused text is the caller's unusable file: it logs,
// keeps the file aside where it can, and goes on with its defaults.
class JsonDocument {
public:
    // Far above any file the game writes or ships (the catalogue's grids nest six deep).
    static constexpr int MAX_DEPTH = 64;

    // The document, or nullopt with the reason in `error` (the parser's own text for a syntax error).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);
    // The same, keeping the members in the order of the file.
    static std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, std::string* error = nullptr);
    // The document; a refused text throws std::invalid_argument with the reason, for the readers that
    // turn every fault of a file into one error inside a single catch.
    static nlohmann::json ParseOrThrow(std::string_view text);
};

} // namespace kelvane
