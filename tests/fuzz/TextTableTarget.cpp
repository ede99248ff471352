#include <string>

#include "FuzzTargets.h"
#include "foundation/TextTable.h"
#include "platform/objects/Log.h"

namespace kelvane::fuzz {

// The text table as the game reads texts.json: every text it defines can be asked for by its id and
// gives the same texts; lists answer any index; an unknown id shows itself.
void TextTableTarget(std::string_view input)
{
    LogCapture log;
    TextTable table;
    const bool loaded = table.Load(std::string(input), "texts.json");
    if (!loaded) {
        FUZZ_EXPECT(table.entries().empty());
        return;
    }
    for (const auto& [id, text] : table.entries()) {
        FUZZ_EXPECT(table.Has(id) || id.find('[') != std::string::npos);
        if (table.Has(id)) {
            const MultilanguageString& again = table.Get(id);
            FUZZ_EXPECT(again.GetString(Languages::English) == text.GetString(Languages::English));
            for (const int index : {-1, 0, 1, 1000}) {
                (void)table.Get(id, index);
            }
            (void)table.GetList(id);
        }
    }
    FUZZ_EXPECT(table.Get("Fuzz.noSuchText").GetString(Languages::English) == "Fuzz.noSuchText");
}

} // namespace kelvane::fuzz
