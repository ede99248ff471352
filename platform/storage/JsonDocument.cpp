#include "platform/storage/JsonDocument.h"

#include <stdexcept>

namespace kelvane {
namespace {

std::string TooDeep() { return "nested deeper than " + std::to_string(JsonDocument::MAX_DEPTH) + " levels"; }

template <class Json>
std::optional<Json> ParseDocument(std::string_view text, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return fail("a NUL byte at offset " + std::to_string(nul) + " (a JSON text holds none)");
    }
    // The callback sees every value with its depth; a value too deep is dropped at once (so a huge
    // nesting never grows a document) and refuses the whole text.
    bool tooDeep = false;
    const typename Json::parser_callback_t limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                              Json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= JsonDocument::MAX_DEPTH) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    Json document;
    try {
        document = Json::parse(text.begin(), text.end(), limit);
    } catch (const nlohmann::json::exception& e) {
        // A fault past the depth limit: the depth is what the reader refused first.
        return tooDeep ? fail(TooDeep()) : fail(e.what());
    }
    if (tooDeep) {
        return fail(TooDeep());
    }
    return document;
}

} // namespace

std::optional<nlohmann::json> JsonDocument::Parse(std::string_view text, std::string* error)
{
    return ParseDocument<nlohmann::json>(text, error);
}

std::optional<nlohmann::ordered_json> JsonDocument::ParseOrdered(std::string_view text, std::string* error)
{
    return ParseDocument<nlohmann::ordered_json>(text, error);
}

nlohmann::json JsonDocument::ParseOrThrow(std::string_view text)
{
    std::string error;
    std::optional<nlohmann::json> document = Parse(text, &error);
    if (!document) {
        throw std::invalid_argument(error);
    }
    return std::move(*document);
}

} // namespace kelvane
