/*
 * Keeps the local position, rotation and scale as the source of truth and derives the world values
 * from them on demand. Setters write local values and call Changed, which marks the caches stale
 * down the subtree; getters go through UpdateWorld, localMatrix or worldToLocalMatrix, which
 * rebuild what is stale. World setters first convert their argument into the parent's frame.
 * SetParent keeps the parent pointer and the parent's child list in step, and sibling order is
 * simply the order of that list.
 */
#include "platform/objects/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace kelvane {

// The angles are worked out from the quaternion, so they may differ from those given to
// SetLocalEulerAngles while meaning the same rotation.
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(m_localRotation)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    m_localRotation = glm::quat(glm::radians(degrees));
    Changed();
}

void Transform::Changed()
{
    // A clean object may sit below a dirty one only until the dirty one is read, which cleans parents
    // first; so a dirty object's whole subtree is dirty already and the walk can stop there.
    ++m_poseVersion;
    // Only the WORLD bit counts here: localMatrix may have cleared LOCAL on its own while the
    // world values of this object and its subtree are still stale.
    const bool wasClean = !(m_dirty & WORLD);
    m_dirty = ALL;
    if (wasClean) {
        for (Transform* child : m_children) {
            child->Changed();
        }
    }
}

void Transform::UpdateWorld() const
{
    if (!(m_dirty & WORLD)) {
        return;
    }
    const glm::mat4& local = localMatrix();
    if (m_parent) {
        // The parent is refreshed first, so its cached members can be read directly below. The
        // recursion ends at the first clean ancestor or at the root.
        m_parent->UpdateWorld();
        m_world = m_parent->m_world * local;
        m_worldRotation = m_parent->m_worldRotation * m_localRotation;
        // Scales multiply axis by axis, whatever the rotation between them: 2 on the parent and 3
        // here give 6.
        m_lossyScale = m_parent->m_lossyScale * m_localScale;
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
    }
    // INVERSE stays set, so worldToLocalMatrix still rebuilds its matrix at its next call.
    m_dirty &= ~WORLD;
}

glm::vec3 Transform::position() const
{
    // A root's world position is its local one, so no matrix is built and the dirty bits stay as
    // they are.
    if (!m_parent) {
        return m_localPosition;
    }
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const
{
    UpdateWorld();
    return m_worldRotation;
}

glm::vec3 Transform::lossyScale() const
{
    UpdateWorld();
    return m_lossyScale;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetPosition(const glm::vec3& world)
{
    // The parent's inverse matrix undoes its position, rotation and scale: under an unrotated
    // parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::SetRotation(const glm::quat& world)
{
    // World rotation is parent times local, so the parent's inverse has to stand on the left.
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * world : world);
    Changed();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q)
{
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(const glm::vec3& degrees)
{
    // The new turn is multiplied on the right to act about the object's own axes; normalizing
    // stops rounding errors from building up over many calls.
    m_localRotation = glm::normalize(m_localRotation * glm::quat(glm::radians(degrees)));
    Changed();
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

const glm::mat4& Transform::localMatrix() const
{
    if (m_dirty & LOCAL) {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::toMat4(m_localRotation);
        m_local = glm::scale(m, m_localScale);
        m_dirty &= ~LOCAL;
    }
    return m_local;
}

const glm::mat4& Transform::localToWorldMatrix() const
{
    UpdateWorld();
    return m_world;
}

const glm::mat4& Transform::worldToLocalMatrix() const
{
    if (m_dirty & INVERSE) {
        m_worldInverse = glm::inverse(localToWorldMatrix());
        m_dirty &= ~INVERSE;
    }
    return m_worldInverse;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Only the rotation is applied, so a direction keeps its length under any scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const
{
    return glm::inverse(rotation()) * world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    // A parent from the object's own subtree is refused: it would close a loop, and walks up the
    // chain such as root() would never end.
    if (newParent == m_parent || newParent == this || (newParent && newParent->IsChildOf(*this))) {
        return;
    }
    // The world pose must be read before the links change, since afterwards it would be derived
    // from the new parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = newParent;
    if (m_parent) {
        m_parent->m_children.push_back(this);
        // Only a new parent can bring a change of scene; an object detached with null stays in the
        // scene it is in.
        Scene* targetScene = m_parent->gameObject().scene();
        if (targetScene && targetScene != m_gameObject->scene()) {
            m_gameObject->scene()->MoveTree(*m_gameObject, *targetScene);
        }
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = m_parent ? m_parent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
        // is zero the world value is kept, which avoids dividing by zero.
        m_localScale = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                 parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                 parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
    }
    // Needed in both cases: m_localScale was written directly above, and without
    // worldPositionStays nothing has marked the subtree yet.
    Changed();
    m_gameObject->OnParentChanged();
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->m_parent) {
        t = t->m_parent;
    }
    return *t;
}

Transform* Transform::Find(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->gameObject().name() == head) {
            if (slash == std::string_view::npos) {
                return child;
            }
            // Siblings may share a name, so a failed match does not end the search: "A/B" is still
            // found under a second "A" when the first has no "B".
            if (Transform* found = child->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

// The walk starts at the object itself, so it counts as its own child.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (!m_parent) {
        return 0;
    }
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_parent) {
        return;
    }
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The object is already out of the list, so the index counts places among the others. With
    // three children SetAsLastSibling passes 3, which is clamped to 2 and appends.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0)); }

} // namespace kelvane
