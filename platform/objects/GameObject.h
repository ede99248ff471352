#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Transform.h"

namespace kelvane {

class Scene;
class GameObject;
GameObject& Instantiate(const GameObject& original, Transform* parent);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent);
void Destroy(GameObject& object);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

// A named object in a scene: a transform and a list of components. Owned by its Scene; everyone else
// holds a raw pointer for the moment or a Ref across frames.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    // Layer index 0..31; drawing and physics masks select by it.
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    bool isDestroyed() const { return m_pendingDestroy; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) {
                found.push_back(t);
            }
        }
        return found;
    }
    // Depth first, this object included; skips inactive objects unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into the caller's list (cleared first), so a warm caller allocates nothing.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Calls `visit(T&)` for each of them in the same order, without a list.
    template <class T, class F>
    void ForEachComponentInChildren(F&& visit, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    Ref<GameObject> ref() { return {this, m_alive}; }
    std::weak_ptr<const void> aliveToken() const { return m_alive; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend GameObject& Instantiate(const GameObject&, Transform*);
    friend GameObject& Instantiate(const GameObject&, const glm::vec3&, const glm::quat&, Transform*);
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void DontDestroyOnLoad(GameObject&);

    Component& Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Brings every component of this subtree in line with its enabled and active state.
    void RefreshLiveState();
    void RefreshComponent(Component& component);

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_pendingDestroy = false;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<const void> m_alive = std::make_shared<int>(0);
};

// Original -> copy, filled while a tree is copied so that components can remap their references.
class CloneMap {
public:
    void Add(const GameObject* original, GameObject* copy) { m_objects[original] = copy; }
    void Add(const Component* original, Component* copy) { m_components[original] = copy; }

    GameObject* Map(GameObject* original) const;
    template <class T>
        requires std::is_base_of_v<Component, T>
    T* Map(T* original) const
    {
        auto it = m_components.find(original);
        return it == m_components.end() ? original : static_cast<T*>(it->second);
    }
    Ref<GameObject> Map(const Ref<GameObject>& original) const;
    template <class T>
        requires std::is_base_of_v<Component, T>
    Ref<T> Map(const Ref<T>& original) const
    {
        auto it = m_components.find(original.rawTarget());
        if (it == m_components.end()) {
            return original;
        }
        return static_cast<T*>(it->second)->template refAs<T>();
    }
    Transform* Map(Transform* original) const;

private:
    std::unordered_map<const GameObject*, GameObject*> m_objects;
    std::unordered_map<const Component*, Component*> m_components;
};

// Copies `original` and its children, components and references into `parent`'s scene (or the active
// scene), places the copy's root at the world pose given, and wakes it if it is active.
GameObject& Instantiate(const GameObject& original);
GameObject& Instantiate(const GameObject& original, Transform* parent);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation);

// Deferred to the end of the frame; the object stops updating at once.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps a root object (and its children) alive across scene loads, in the persistent scene.
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy()) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (Transform* child : m_transform.children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    GetComponentsInChildren(found, includeInactive);
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    out.clear();
    ForEachComponentInChildren<T>([&out](T& found) { out.push_back(&found); }, includeInactive);
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(F&& visit, bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) {
            visit(*t);
        }
    }
    for (Transform* child : m_transform.children()) {
        child->gameObject().ForEachComponentInChildren<T>(visit, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const Transform* t = &m_transform; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Switches the object on or off if it still exists.
inline void SetActive(const Ref<GameObject>& object, bool active)
{
    if (GameObject* o = object.get()) {
        o->SetActive(active);
    }
}

} // namespace kelvane
