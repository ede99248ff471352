#pragma once
#include <array>
#include <string>
#include <vector>

#include "foundation/LocalizationManager.h"
#include "foundation/MultilanguageField.h"

namespace kelvane {

// A bilingual text with numbered placeholders ("World {0}", "Mundo {0}"): both languages keep their
// unformatted text and are filled with the same arguments.
//
//   worldText.SetArgument(0, std::to_string(worldId));
class MultilanguageFieldFormat : public Cloneable<MultilanguageFieldFormat, MultilanguageField> {
public:
    static constexpr auto& FORMAT_FIELDS = TextSubstitution::FORMAT_FIELDS;

    // The base's creation step, then the unformatted texts are kept (unless kept already).
    void Awake() override;
    // Shows `language` with the arguments filled in.
    void SetLanguage(Languages language) override;

    // Sets placeholder `index`: the next one appends, an earlier one replaces; a gap is refused with
    // "Argument index not found.".
    void SetArgument(int index, std::string argumentValue);

    const std::vector<std::string>& arguments() const { return m_arguments; }
    // The texts before formatting, index 0 English, 1 Spanish.
    const std::array<std::string, LocalizationManager::LanguagesSize>& originalStrings() const { return m_originalStrings; }

private:
    void Format();
    void StoreOriginalStrings();

    std::vector<std::string> m_arguments; // index order
    std::array<std::string, LocalizationManager::LanguagesSize> m_originalStrings;
    bool m_originalStringsStored = false;
};

} // namespace kelvane
