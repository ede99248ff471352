/*
 * Holds the table that ties each fuzz target's name to its function, and the lookup that walks it.
 */
#include "FuzzTargets.h"

namespace kelvane::fuzz {

const std::vector<NamedTarget>& Targets()
{
    static const std::vector<NamedTarget> targets = {
        {"catalogue", CatalogueTarget},   {"save_record", SaveRecordTarget}, {"preferences", PreferencesTarget},
        {"text_format", TextFormatTarget}, {"text_table", TextTableTarget}, {"level_resume", LevelResumeTarget},
    };
    return targets;
}

// The name must match exactly; an unknown one gives null, so test the result before calling it.
Target FindTarget(std::string_view name)
{
    for (const NamedTarget& target : Targets()) {
        if (name == target.name) {
            return target.run;
        }
    }
    return nullptr;
}

} // namespace kelvane::fuzz
