/*
 * Keeps a template text and rebuilds the shown text from it whenever an argument is accepted.
 * SetArgument stores the value, then Format has Prepare take the component and template if still
 * needed, and fills the placeholders in a copy, so they remain for the next change.
 */
#include "foundation/FieldFormat.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"

namespace kelvane {

// Leaves m_text empty so that the copy looks up its own component; the copied m_prepared keeps it
// from taking text already filled in as its template.
FieldFormat::FieldFormat(const FieldFormat& other)
    : Cloneable(other),
      hasEscapeSequences(other.hasEscapeSequences),
      m_arguments(other.m_arguments),
      m_originalString(other.m_originalString),
      m_prepared(other.m_prepared)
{
}

bool FieldFormat::Prepare()
{
    if (!m_text) {
        TextTarget* text = gameObject().GetComponent<TextTarget>();
        auto* component = dynamic_cast<Component*>(text);
        if (!component) {
            if (!m_missingTextLogged) {
                m_missingTextLogged = true;
                Log::Error("[FieldFormat] No text component on '" + gameObject().name() + "'");
            }
            return false;
        }
        m_text = Ref<TextTarget>(text, component->aliveToken());
    }
    if (!m_prepared) {
        m_originalString = m_text->GetText();
        if (hasEscapeSequences) {
            TextSubstitution::ApplyEscapeSequences(m_originalString);
        }
        m_prepared = true;
    }
    return true;
}

void FieldFormat::SetArgument(int index, std::string argumentValue)
{
    if (TextSubstitution::SetArgument(m_arguments, index, std::move(argumentValue))) {
        Format();
    }
}

void FieldFormat::Format()
{
    if (!Prepare()) {
        return;
    }
    std::string text = m_originalString;
    TextSubstitution::FillArguments(text, m_arguments);
    m_text->SetText(std::move(text));
}

} // namespace kelvane
