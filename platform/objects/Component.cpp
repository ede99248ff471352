/*
 * Connects a component to its surroundings: the accessors go through the owning object to its
 * scene and run, so they need an attached component, and sequences are started and stopped under
 * the component's own address.
 */
#include "platform/objects/Component.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

namespace kelvane {

Transform& Component::transform() const { return m_gameObject->transform(); }
const std::string& Component::name() const { return m_gameObject->name(); }
Runtime& Component::runtime() const { return m_gameObject->scene()->runtime(); }
Time& Component::time() const { return runtime().time(); }
Random& Component::random() const { return runtime().random(); }

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // Before attachment only the flag is stored; GameObject::Attach refreshes the component later
    // and applies it.
    if (m_gameObject) {
        m_gameObject->RefreshComponent(*this);
    }
}

SequenceHandle Component::StartSequence(Sequence sequence)
{
    if (!m_live) {
        // Like a disabled owner's own sequences, one started while inactive would stop at once.
        return {};
    }
    // Passing this as owner lets StopAllSequences find the sequence when RefreshComponent disables
    // the component.
    return runtime().sequences().Start(std::move(sequence), this);
}

void Component::StopSequence(SequenceHandle handle) { runtime().sequences().Stop(handle); }

void Component::StopAllSequences() { runtime().sequences().StopAll(this); }

} // namespace kelvane
