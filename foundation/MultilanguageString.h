#pragma once
#include <string>
#include <utility>

#include "foundation/Languages.h"

namespace kelvane {

// A text the player reads, in English and in Spanish. It picks its language when it is read, so a
// value kept in a table or a menu follows every language change.
//
//   const MultilanguageString& title = TextTable::Text("SystemMessage.TITLE_INFORMATION");
//   message.SetTitle(title.GetString());
class MultilanguageString {
public:
    MultilanguageString() = default;
    MultilanguageString(std::string english, std::string spanish)
        : m_english(std::move(english)), m_spanish(std::move(spanish))
    {
    }

    // The text of the current language (the "language" setting).
    const std::string& GetString() const;
    // The text of `language`; any value but Spanish reads as English.
    const std::string& GetString(Languages language) const
    {
        return language == Languages::Spanish ? m_spanish : m_english;
    }

    const std::string& english() const { return m_english; }
    const std::string& spanish() const { return m_spanish; }

    friend bool operator==(const MultilanguageString&, const MultilanguageString&) = default;

private:
    std::string m_english;
    std::string m_spanish;
};

} // namespace kelvane
