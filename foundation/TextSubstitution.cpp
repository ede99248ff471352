#include "foundation/TextSubstitution.h"

#include <algorithm>

#include "platform/objects/Log.h"

namespace kelvane {

void TextSubstitution::ReplaceAll(std::string& text, std::string_view find, std::string_view replace)
{
    if (find.empty()) {
        return;
    }
    std::size_t at = text.find(find);
    while (at != std::string::npos) {
        text.replace(at, find.size(), replace);
        at = text.find(find, at + replace.size());
    }
}

void TextSubstitution::ApplyEscapeSequences(std::string& text)
{
    for (std::size_t i = 0; i < ESCAPE_SEQUENCES_FIND.size(); ++i) {
        ReplaceAll(text, ESCAPE_SEQUENCES_FIND[i], ESCAPE_SEQUENCES_REPLACE[i]);
    }
}

void TextSubstitution::FillArguments(std::string& text, const std::vector<std::string>& arguments)
{
    const std::size_t count = std::min(arguments.size(), FORMAT_FIELDS.size());
    for (std::size_t i = 0; i < count; ++i) {
        ReplaceAll(text, FORMAT_FIELDS[i], arguments[i]);
    }
}

bool TextSubstitution::SetArgument(std::vector<std::string>& arguments, int index, std::string value)
{
    const int count = static_cast<int>(arguments.size());
    if (index < 0 || index > count || index >= static_cast<int>(FORMAT_FIELDS.size())) {
        Log::Error("Argument index not found.");
        return false;
    }
    if (index == count) {
        arguments.push_back(std::move(value));
    } else {
        arguments[static_cast<std::size_t>(index)] = std::move(value);
    }
    return true;
}

} // namespace kelvane
