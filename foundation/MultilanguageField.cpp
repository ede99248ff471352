/*
 * Switches a text component between two texts and two position offsets. Prepare finds the
 * component, its resting position and its English text, and ShowLanguage calls it first, so a
 * language can be applied before Awake. The position last written and the offset in it are
 * remembered, which lets the field tell its own moves from those made elsewhere.
 */
#include "foundation/MultilanguageField.h"

#include "foundation/LocalizationManager.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Transform.h"

namespace kelvane {

// The component reference, positions and registration flag keep their defaults, so the copy finds
// its own text and registers itself. The applied offset is carried over because Prepare subtracts
// it from the copied position.
MultilanguageField::MultilanguageField(const MultilanguageField& other)
    : Cloneable(other),
      spanish(other.spanish),
      hasEscapeSequences(other.hasEscapeSequences),
      english(other.english),
      m_appliedOffset(other.m_appliedOffset),
      m_textsPrepared(other.m_textsPrepared),
      m_hasShown(other.m_hasShown),
      m_shownLanguage(other.m_shownLanguage)
{
}

void MultilanguageField::Awake()
{
    Prepare();
    LocalizationManager::instance()->RegisterField(*this);
    m_fieldRegistered = true;
}

void MultilanguageField::OnDestroy()
{
    // The manager may already be gone with its scene; a new one is never made for this.
    if (m_fieldRegistered && LocalizationManager::IsInstanced()) {
        LocalizationManager::instance()->UnregisterField(*this);
    }
    m_fieldRegistered = false;
}

bool MultilanguageField::Prepare()
{
    if (!m_text) {
        TextTarget* text = gameObject().GetComponent<TextTarget>();
        // The cast gives null for a null text too, so one check covers both cases. The component
        // supplies the alive token that the reference needs.
        auto* component = dynamic_cast<Component*>(text);
        if (!component) {
            if (m_missingTextLogged) {
                return false;
            }
            m_missingTextLogged = true;
            Log::Error("[MultilanguageField] No text component on '" + gameObject().name() + "'");
            return false;
        }
        m_text = Ref<TextTarget>(text, component->aliveToken());
        // A copy of a shifted text starts shifted: its resting place is without the offset.
        const glm::vec3 position = text->textTransform().localPosition();
        m_initialLocalPosition = position - glm::vec3(m_appliedOffset, 0.0f);
        m_lastPosition = position;
    }
    // A copy of a prepared field carries this flag, so its Spanish text does not go through the
    // escape replacement a second time.
    if (!m_textsPrepared) {
        english.text = Text()->GetText();
        if (hasEscapeSequences) {
            TextSubstitution::ApplyEscapeSequences(spanish.text);
        }
        m_textsPrepared = true;
    }
    return true;
}

void MultilanguageField::SetLanguage(Languages language) { ShowLanguage(language); }

void MultilanguageField::ShowLanguage(Languages language)
{
    if (!Prepare()) {
        return;
    }
    const Languages shown = language == Languages::Spanish ? Languages::Spanish : Languages::English;
    const LanguageConfiguration& configuration = Configuration(shown);
    TextTarget& text = *Text();
    text.SetText(configuration.text);

    Transform& transform = text.textTransform();
    // Moved by someone else since (a layout, an animation): that is the new resting place.
    if (transform.localPosition() != m_lastPosition) {
        // With a resting x of 10 and an applied offset of 5, the field last wrote 15. If x is now
        // 25, the new resting x is 20.
        m_initialLocalPosition = transform.localPosition() - glm::vec3(m_appliedOffset, 0.0f);
    }
    // Adding to the resting place, not to the current position, keeps offsets from piling up over
    // repeated switches.
    m_lastPosition = m_initialLocalPosition + glm::vec3(configuration.offset, 0.0f);
    m_appliedOffset = configuration.offset;
    transform.SetLocalPosition(m_lastPosition);
    m_shownLanguage = shown;
    m_hasShown = true;
}

Languages MultilanguageField::shownLanguage() const
{
    return m_hasShown ? m_shownLanguage : LocalizationManager::CurrentLanguage();
}

} // namespace kelvane
