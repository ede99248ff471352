/*
 * Rewrites localized text in place. ApplyEscapeSequences runs each find/replace pair through
 * ReplaceAll, while FillArguments builds a new string and puts argument values where the numbered
 * placeholders stand. SetArgument maintains the argument list that such a fill takes, keeping it
 * free of gaps.
 */
#include "foundation/TextSubstitution.h"

#include <algorithm>

#include "platform/objects/Log.h"

namespace kelvane {

void TextSubstitution::ReplaceAll(std::string& text, std::string_view find, std::string_view replace)
{
    // An empty search string matches at every position, so the loop below would never end.
    if (find.empty()) {
        return;
    }
    std::size_t at = text.find(find);
    while (at != std::string::npos) {
        text.replace(at, find.size(), replace);
        // Resumes behind the inserted text, so replacing "a" with "aa" still ends.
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
    // Only placeholders that have an argument are looked for: with two arguments, "{2}" stays in
    // the text as written.
    const std::size_t count = std::min(arguments.size(), FORMAT_FIELDS.size());
    if (count == 0) {
        return;
    }
    std::string filled;
    filled.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string::npos) {
            break;
        }
        filled.append(text, at, open - at);
        // The longest placeholder that starts here ("{10}" before "{1}" cannot clash: "{1" is followed by
        // "}" or by "0}").
        std::size_t matched = count;
        for (std::size_t i = 0; i < count; ++i) {
            if (std::string_view(text).substr(open, FORMAT_FIELDS[i].size()) == FORMAT_FIELDS[i]) {
                matched = i;
                break;
            }
        }
        if (matched == count) {
            // Only the brace is copied and the scan resumes one character on, so "{{0}" becomes
            // "{" followed by argument 0.
            filled += '{';
            at = open + 1;
        } else {
            // Goes to the output, which is not scanned: "{0} of {1}" with the arguments "{1}" and
            // "5" gives "{1} of 5".
            filled += arguments[matched];
            at = open + FORMAT_FIELDS[matched].size();
        }
    }
    if (at < text.size()) {
        filled.append(text, at, std::string::npos);
    }
    text = std::move(filled);
}

bool TextSubstitution::SetArgument(std::vector<std::string>& arguments, int index, std::string value)
{
    const int count = static_cast<int>(arguments.size());
    // With two arguments, 0 and 1 replace, 2 appends and 3 is refused; 11 is refused at any size.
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
