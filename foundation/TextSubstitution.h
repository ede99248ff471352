#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The text rewriting shared by the localized fields: escape sequences written in scene data, and the
// numbered placeholders "{0}" ... "{10}" filled with arguments.
class TextSubstitution {
public:
    // Paired by index: the two characters backslash and n become a line break.
    static constexpr std::array<std::string_view, 1> ESCAPE_SEQUENCES_FIND = {"\\n"};
    static constexpr std::array<std::string_view, 1> ESCAPE_SEQUENCES_REPLACE = {"\n"};
    static constexpr std::array<std::string_view, 11> FORMAT_FIELDS = {
        "{0}", "{1}", "{2}", "{3}", "{4}", "{5}", "{6}", "{7}", "{8}", "{9}", "{10}"};

    // Replaces every `find` in `text`, left to right; a replacement is never searched again.
    static void ReplaceAll(std::string& text, std::string_view find, std::string_view replace);
    static void ApplyEscapeSequences(std::string& text);
    // Fills every "{N}" of the text with argument N in one pass over the text. What an argument brings
    // in is never searched again, so an argument that holds placeholders shows them as written (filling
    // them too would let a few arguments grow a text exponentially).
    static void FillArguments(std::string& text, const std::vector<std::string>& arguments);
    // Appends (index == size) or replaces (index < size) an argument. A gap or an index past the last
    // placeholder logs "Argument index not found." and changes nothing; returns whether it was set.
    static bool SetArgument(std::vector<std::string>& arguments, int index, std::string value);
};

} // namespace kelvane
