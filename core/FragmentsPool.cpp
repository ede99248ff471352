/*
 * Remembers where the template's pieces lie and puts the pieces of a copy back there on Reset.
 */
#include "core/FragmentsPool.h"

#include "core/BrickFragments.h"
#include "platform/objects/Transform.h"

namespace kelvane {

namespace {
// Visits a parent before its children; Initialize and Reset both rely on this same order to match
// pieces by index.
template <class F>
void ForEachDescendant(Transform& parent, F&& visit)
{
    for (Transform* child : parent.children()) {
        visit(*child);
        ForEachDescendant(*child, visit);
    }
}
} // namespace

void FragmentsPool::Initialize(GameObject& templateObject, int initialSize)
{
    // Recorded before the base class sets up the pool, so a Reset from then on finds the
    // positions.
    m_restPositions.clear();
    ForEachDescendant(templateObject.transform(), [&](Transform& t) { m_restPositions.push_back(t.localPosition()); });
    ObjectPool::Initialize(templateObject, initialSize);
}

void FragmentsPool::Reset(GameObject& instance)
{
    if (auto* fragments = instance.GetComponent<BrickFragments>()) {
        fragments->Stop();
    }
    Transform& root = instance.transform();
    root.SetLocalPosition(glm::vec3(0.0f));
    root.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    root.SetLocalScale(glm::vec3(1.0f));
    std::size_t i = 0;
    ForEachDescendant(root, [&](Transform& t) {
        // A descendant beyond the recorded ones keeps its position, but its rotation is still
        // cleared.
        if (i < m_restPositions.size()) {
            t.SetLocalPosition(m_restPositions[i]);
        }
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ++i;
    });
}

} // namespace kelvane
