#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

class GameObject;

// Position, rotation (quaternion) and scale of a game object, relative to its parent.
// World values are derived from the parent chain on request and kept until the object or one of its
// parents changes (a change marks the whole subtree), so reading them again costs nothing. Units are
// world units; angles in degrees where a method says "euler".
class Transform {
public:
    explicit Transform(GameObject& owner) : m_gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }

    const glm::vec3& localPosition() const { return m_localPosition; }
    const glm::quat& localRotation() const { return m_localRotation; }
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalPosition(const glm::vec3& p)
    {
        m_localPosition = p;
        Changed();
    }
    void SetLocalRotation(const glm::quat& q)
    {
        m_localRotation = glm::normalize(q);
        Changed();
    }
    void SetLocalScale(const glm::vec3& s)
    {
        m_localScale = s;
        Changed();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // The world scale, ignoring skew from rotated parents.
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
    // Turns by euler degrees about the object's own axes.
    void Rotate(const glm::vec3& degrees);

    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    const glm::mat4& localMatrix() const;
    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;
    // Counts changes of the world pose (this object's or a parent's local values, or its parent), so a
    // system that keeps something derived from the pose can tell whether it is still current.
    std::uint64_t poseVersion() const { return m_poseVersion; }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    Transform* parent() const { return m_parent; }
    // Keeps the world pose when worldPositionStays, else keeps the local values under the new parent.
    // A parent in another scene moves the object (and its children) into that scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    std::size_t childCount() const { return m_children.size(); }
    Transform* GetChild(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }
    const std::vector<Transform*>& children() const { return m_children; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class GameObject;
    friend class Scene;

    // Marks the cached matrices of this object and of every object below it.
    void Changed();
    void UpdateWorld() const;

    enum Dirty : unsigned { LOCAL = 1u, WORLD = 2u, INVERSE = 4u, ALL = 7u };

    GameObject* m_gameObject;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    std::uint64_t m_poseVersion = 0;
    mutable unsigned m_dirty = ALL;
    mutable glm::mat4 m_local{1.0f};
    mutable glm::mat4 m_world{1.0f};
    mutable glm::mat4 m_worldInverse{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_lossyScale{1.0f};
};

} // namespace kelvane
