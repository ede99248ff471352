#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "foundation/Languages.h"
#include "foundation/TextSubstitution.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/text/TextTarget.h"

namespace kelvane {

// Makes the text component on its object bilingual. The English text is what the component shows when
// the field is prepared; the Spanish one is configuration. The field registers with the scene's
// LocalizationManager, which shows the current language in it at its start and after every change; a
// language may also shift the text by an offset (a longer Spanish word that needs room).
//
//   text.SetText(texts.english());                  // scene builders
//   auto& field = object.AddComponent<MultilanguageField>();
//   field.spanish.text = texts.spanish();
class MultilanguageField : public Cloneable<MultilanguageField> {
public:
    struct LanguageConfiguration {
        std::string text;
        glm::vec2 offset{0.0f}; // added to the local position while this language shows, local units
    };

    static constexpr auto& ESCAPE_SEQUENCES_FIND = TextSubstitution::ESCAPE_SEQUENCES_FIND;
    static constexpr auto& ESCAPE_SEQUENCES_REPLACE = TextSubstitution::ESCAPE_SEQUENCES_REPLACE;

    LanguageConfiguration spanish;
    // Written "\n" (backslash, n) in the Spanish text becomes a line break.
    bool hasEscapeSequences = false;
    // Its text is taken from the component when the field is prepared.
    LanguageConfiguration english;

    MultilanguageField() = default;
    // A copy keeps the texts as prepared (never re-reads a component that may show Spanish), and finds
    // its own component and position when it wakes.
    MultilanguageField(const MultilanguageField& other);

    // The creation step: prepare, then register with the scene's localization manager.
    void Awake() override;
    void OnDestroy() override;

    // Shows the texts and offset of `language`; any value but Spanish shows English.
    virtual void SetLanguage(Languages language);

    // Takes the text component, its position and its English text, once; also on demand before the
    // creation step. False (logged) when the object has no text component.
    bool Prepare();

    bool fieldRegistered() const { return m_fieldRegistered; }
    LanguageConfiguration& Configuration(Languages language) { return language == Languages::Spanish ? spanish : english; }

protected:
    // Shows `language` without anything a derived field adds.
    void ShowLanguage(Languages language);
    // The language last shown, or the current one when nothing was shown yet.
    Languages shownLanguage() const;

private:
    TextTarget* Text() const { return m_text.get(); }

    Ref<TextTarget> m_text;
    glm::vec3 m_initialLocalPosition{0.0f};
    glm::vec3 m_lastPosition{0.0f};  // the local position the field set last
    glm::vec2 m_appliedOffset{0.0f}; // the offset that position holds
    bool m_textsPrepared = false;
    bool m_hasShown = false;
    Languages m_shownLanguage = Languages::English;
    bool m_fieldRegistered = false;
    bool m_missingTextLogged = false;
};

} // namespace kelvane
