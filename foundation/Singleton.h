#pragma once
#include "foundation/SingletonRegistry.h"
#include "platform/objects/Log.h"
#include "platform/objects/TypeName.h"

namespace kelvane {

// Base of a component class with one instance per scene (GameManager, PoolManager, ...). The instance is
// found in the scene, or made on first access, and forgotten when it is destroyed with its scene.
//
//   class PoolManager : public Singleton<PoolManager> { ... };
//   PoolManager::instance()->CreatePool<ObjectPool>(ballTemplate, 12);
template <class T>
class Singleton : public Cloneable<T, Component> {
public:
    // The registered instance, found or created on first use; never null while a run is alive.
    static T* instance()
    {
        if (T* existing = Existing()) {
            return existing;
        }
        GameObject& object = Runtime::Current().activeScene().CreateObject(TypeName<T>());
        T& created = object.AddComponent<T>();
        SingletonRegistry::Current().For<T>().instance = created.ref();
        return &created;
    }

    // The registered instance or the one the scene has (registered from now on); null, and none made,
    // when there is none.
    static T* Existing()
    {
        SingletonRegistry::Entry& entry = SingletonRegistry::Current().For<T>();
        if (T* registered = Registered(entry)) {
            return registered;
        }
        std::vector<T*> found = FindLiveObjectsOfType<T>();
        if (found.empty()) {
            return nullptr;
        }
        entry.instance = found.front()->ref();
        if (found.size() > 1) {
            Log::Error("More than one singleton instance of '" + TypeName<T>() + "' found in the scene.");
        }
        return found.front();
    }

    static bool IsInstanced() { return Registered(SingletonRegistry::Current().For<T>()) != nullptr; }

    // Does nothing: calling it on instance() brings the instance into existence at a chosen moment.
    void GetReady() {}

private:
    static T* Registered(const SingletonRegistry::Entry& entry)
    {
        Component* component = entry.instance.get();
        return (component && !component->isDestroyed()) ? static_cast<T*>(component) : nullptr;
    }
};

} // namespace kelvane
