/*
 * Keeps the unformatted text of both languages and rebuilds the configured texts from them when an
 * argument is accepted or a language is set.
 */
#include "foundation/MultilanguageFieldFormat.h"

namespace kelvane {

void MultilanguageFieldFormat::Awake()
{
    MultilanguageField::Awake();
    StoreOriginalStrings();
}

void MultilanguageFieldFormat::StoreOriginalStrings()
{
    // Format may have stored these already and then put filled texts in their place; storing again
    // would lose the placeholders.
    if (m_originalStringsStored) {
        return;
    }
    m_originalStrings[static_cast<int>(Languages::English)] = english.text;
    m_originalStrings[static_cast<int>(Languages::Spanish)] = spanish.text;
    m_originalStringsStored = true;
}

void MultilanguageFieldFormat::SetLanguage(Languages language)
{
    MultilanguageField::SetLanguage(language);
    Format();
}

void MultilanguageFieldFormat::SetArgument(int index, std::string argumentValue)
{
    if (TextSubstitution::SetArgument(m_arguments, index, std::move(argumentValue))) {
        Format();
    }
}

void MultilanguageFieldFormat::Format()
{
    if (m_arguments.empty()) {
        return;
    }
    const bool storedBefore = m_originalStringsStored;
    if (!storedBefore) {
        // Arguments set before the creation step: the English text is still the component's.
        if (!Prepare()) {
            return;
        }
        StoreOriginalStrings();
    }
    for (const Languages language : {Languages::English, Languages::Spanish}) {
        // Filling starts from the unformatted text each time: "World {0}" gives "World 1" and
        // later "World 2", while "World 1" has no placeholder left to fill.
        std::string text = m_originalStrings[static_cast<int>(language)];
        TextSubstitution::FillArguments(text, m_arguments);
        Configuration(language).text = std::move(text);
    }
    // Before the creation step the new texts show at the next language application.
    if (storedBefore) {
        // SetLanguage would call Format again and never end, so the base step is used.
        ShowLanguage(shownLanguage());
    }
}

} // namespace kelvane
