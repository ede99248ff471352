#pragma once
#include <string>
#include <vector>

#include "foundation/TextSubstitution.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/text/TextTarget.h"

namespace kelvane {

// Fills the numbered placeholders of a text component that has one language only (numbers, counters:
// "{0}/{1}"). The unformatted text is what the component shows when the field is prepared.
class FieldFormat : public Cloneable<FieldFormat> {
public:
    static constexpr auto& ESCAPE_SEQUENCES_FIND = TextSubstitution::ESCAPE_SEQUENCES_FIND;
    static constexpr auto& ESCAPE_SEQUENCES_REPLACE = TextSubstitution::ESCAPE_SEQUENCES_REPLACE;
    static constexpr auto& FORMAT_FIELDS = TextSubstitution::FORMAT_FIELDS;

    // Written "\n" (backslash, n) in the text becomes a line break.
    bool hasEscapeSequences = false;

    FieldFormat() = default;
    // A copy keeps the unformatted text and finds its own component when it wakes.
    FieldFormat(const FieldFormat& other);

    void Awake() override { Prepare(); }

    // Sets placeholder `index` and shows the text with every argument filled in; a gap is refused with
    // "Argument index not found.".
    void SetArgument(int index, std::string argumentValue);

    // Takes the component and its text as the unformatted text, once; also on demand.
    bool Prepare();

    const std::string& originalString() const { return m_originalString; }
    const std::vector<std::string>& arguments() const { return m_arguments; }

private:
    void Format();

    std::vector<std::string> m_arguments;
    std::string m_originalString;
    bool m_prepared = false;
    bool m_missingTextLogged = false;
    Ref<TextTarget> m_text;
};

} // namespace kelvane
