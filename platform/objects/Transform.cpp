#include "platform/objects/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace kelvane {

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(m_localRotation)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { m_localRotation = glm::quat(glm::radians(degrees)); }

glm::vec3 Transform::position() const
{
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

glm::quat Transform::rotation() const { return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation; }

glm::vec3 Transform::lossyScale() const { return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale; }

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetPosition(const glm::vec3& world)
{
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const glm::quat& world)
{
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * world : world);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q)
{
    SetPosition(p);
    SetRotation(q);
}

void Transform::Rotate(const glm::vec3& degrees)
{
    m_localRotation = glm::normalize(m_localRotation * glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }

glm::mat4 Transform::localMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::toMat4(m_localRotation);
    return glm::scale(m, m_localScale);
}

glm::mat4 Transform::localToWorldMatrix() const
{
    return m_parent ? m_parent->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const
{
    return glm::inverse(rotation()) * world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == m_parent || newParent == this || (newParent && newParent->IsChildOf(*this))) {
        return;
    }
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
        Scene* targetScene = m_parent->gameObject().scene();
        if (targetScene && targetScene != m_gameObject->scene()) {
            m_gameObject->scene()->MoveTree(*m_gameObject, *targetScene);
        }
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = m_parent ? m_parent->lossyScale() : glm::vec3(1.0f);
        m_localScale = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                 parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                 parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
    }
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
            if (Transform* found = child->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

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
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0)); }

} // namespace kelvane
