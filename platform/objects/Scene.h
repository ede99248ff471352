#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/GameObject.h"

namespace kelvane {

class Runtime;
class CloneMap;

// Owns a set of game objects and runs their components. The run has an active scene, a persistent scene
// for run-wide objects, and a template scene that never runs (prototypes to copy).
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex, bool running);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    // A running scene wakes and updates its objects; a loading or template scene holds them asleep.
    bool isRunning() const { return m_running; }
    Runtime& runtime() const { return m_runtime; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Lookups skip inactive and destroyed objects unless includeInactive.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> found;
        for (const auto& object : m_objects) {
            if (object->isDestroyed() || (!includeInactive && !object->activeInHierarchy())) {
                continue;
            }
            for (T* t : object->GetComponents<T>()) {
                found.push_back(t);
            }
        }
        return found;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (const auto& object : m_objects) {
            if (object->isDestroyed() || (!includeInactive && !object->activeInHierarchy())) {
                continue;
            }
            if (T* t = object->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    std::vector<GameObject*> rootObjects() const;
    std::size_t objectCount() const { return m_objects.size(); }

    // Frame phases, called by Runtime.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    // Starts running: wakes every active object (used when a loaded scene is activated).
    void Activate();
    // Unload: disables and destroys everything at once.
    void DestroyAll();

    // Copies a tree into this scene without waking it; the caller wakes it once references are remapped.
    GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map);

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject&);
    friend void Destroy(Component&);
    friend void DontDestroyOnLoad(GameObject&);

    struct ActivationHold;

    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component) { m_pendingStart.push_back(&component); }
    void MarkForDestroy(GameObject& object);
    void MarkForDestroy(Component& component);
    void MoveTree(GameObject& root, Scene& target);
    void DestroyNow(const std::vector<GameObject*>& roots);
    void MarkPendingDestroy(GameObject& object);
    bool activationHeld() const { return m_activationHold > 0; }
    // Calls each live, started component of `list` that was there when the pass began.
    template <class F>
    void ForEachLive(const std::vector<Component*>& list, F&& call);

    Runtime& m_runtime;
    std::string m_name;
    int m_buildIndex;
    bool m_running;
    int m_activationHold = 0;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components; // in creation order; null where one was removed
    // The components each frame pass calls (Component::framePasses), in the same order, nulls likewise.
    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::vector<Component*> m_pendingStart;
    std::vector<Component*> m_startBatch; // the batch RunStarts is calling, swapped with m_pendingStart
    bool m_runningStarts = false;
    std::vector<GameObject*> m_destroyQueue;
    std::vector<Component*> m_componentDestroyQueue;
    // Kept between frames by FlushDestroyed and DestroyNow (never re-entered: OnDestroy only queues).
    std::vector<Component*> m_flushComponents;
    std::vector<GameObject*> m_flushRoots;
    std::vector<GameObject*> m_doomed;
    bool m_needsCompact = false;
};

} // namespace kelvane
