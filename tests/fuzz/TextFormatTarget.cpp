#include <algorithm>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "foundation/TextSubstitution.h"
#include "platform/objects/Log.h"

namespace kelvane::fuzz {

// The argument filler of the localized fields: the first line of the input is the text, each further line
// an argument, set at the index its first byte names (gaps and bad indices are refused and logged). The
// result never grows past one argument per placeholder of the text.
void TextFormatTarget(std::string_view input)
{
    LogCapture log;
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at <= input.size()) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        lines.emplace_back(input.substr(at, end - at));
        at = end + 1;
    }
    std::string text = lines.front();
    std::vector<std::string> arguments;
    std::size_t longest = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int index = line.empty() ? 0 : static_cast<unsigned char>(line[0]) % 14 - 1;
        const std::size_t before = arguments.size();
        const bool set = TextSubstitution::SetArgument(arguments, index, line);
        FUZZ_EXPECT(set == (index >= 0 && index <= static_cast<int>(before) && index <= 10));
        FUZZ_EXPECT(arguments.size() <= TextSubstitution::FORMAT_FIELDS.size());
        longest = std::max(longest, line.size());
    }
    TextSubstitution::ApplyEscapeSequences(text);
    const std::size_t placeholders = std::count(text.begin(), text.end(), '{');
    const std::size_t size = text.size();
    TextSubstitution::FillArguments(text, arguments);
    FUZZ_EXPECT(text.size() <= size + placeholders * longest);
    if (arguments.empty()) {
        FUZZ_EXPECT(text.size() == size);
    }
}

} // namespace kelvane::fuzz
