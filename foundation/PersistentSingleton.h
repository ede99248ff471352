#pragma once
#include "foundation/SingletonRegistry.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/TypeName.h"

namespace kelvane {

// Base of a component class with one instance for the whole run (DataManager, AudioController, ...).
// The instance moves to the persistent scene; a second one placed in a later scene destroys its own
// object. Once the registered instance has been destroyed (the run is ending), instance() gives null.
//
// Derived classes put their wake-up work in AwakeInstance(), which runs only for the instance that stays.
template <class T>
class PersistentSingleton : public Cloneable<T, Component> {
public:
    static T* instance()
    {
        SingletonRegistry::Entry& entry = SingletonRegistry::Current().For<T>();
        if (IsQuitting(entry)) {
            return nullptr;
        }
        if (Component* registered = entry.instance.get()) {
            return static_cast<T*>(registered);
        }
        std::vector<T*> found = FindLiveObjectsOfType<T>();
        if (!found.empty()) {
            entry.instance = found.front()->ref();
            if (found.size() > 1) {
                LogDuplicates();
            }
            return found.front();
        }
        entry.createdOnRuntime = true;
        GameObject& object = Runtime::Current().activeScene().CreateObject(TypeName<T>());
        object.AddComponent<T>(); // its Awake registers it
        return static_cast<T*>(entry.instance.get());
    }

    static bool IsInstanced()
    {
        SingletonRegistry::Entry& entry = SingletonRegistry::Current().For<T>();
        return entry.instance.get() != nullptr && !IsQuitting(entry);
    }

    void GetReady() {}

    // The creation step; derived classes extend AwakeInstance instead.
    void Awake() final
    {
        SingletonRegistry::Entry& entry = SingletonRegistry::Current().For<T>();
        Component* registered = entry.instance.get();
        if (registered && registered != this) {
            Destroy(this->gameObject());
            return;
        }
        if (!registered) {
            if (!entry.createdOnRuntime && FindLiveObjectsOfType<T>().size() > 1) {
                LogDuplicates();
            }
            entry.instance = this->ref();
            DontDestroyOnLoad(this->gameObject());
        }
        AwakeInstance();
    }

protected:
    // Awake of the instance that stays registered.
    virtual void AwakeInstance() {}

private:
    static bool IsQuitting(SingletonRegistry::Entry& entry)
    {
        // The registration stays after the instance is destroyed; from then on nothing is handed out.
        if (!entry.isApplicationQuitting && (entry.instance.IsStale() ||
                                            (entry.instance.get() && entry.instance->isDestroyed()))) {
            entry.isApplicationQuitting = true;
        }
        return entry.isApplicationQuitting;
    }

    static void LogDuplicates()
    {
        Log::Error("More than one singleton instance of  '" + TypeName<T>() + "' found in the scene.");
    }
};

} // namespace kelvane
