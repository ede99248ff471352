#pragma once
#include <unordered_map>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/TypeKey.h"

namespace kelvane {

// Which component is the single instance of each singleton class, for the current run. Lives in the
// Runtime (Runtime::Extension), so every run, and every test, starts with none.
struct SingletonRegistry {
    struct Entry {
        Ref<Component> instance;
        bool isApplicationQuitting = false; // run-wide only: the registered instance was destroyed
        bool createdOnRuntime = false;      // run-wide only: the accessor had to create it
    };
    std::unordered_map<const void*, Entry> entries; // by TypeKey

    static SingletonRegistry& Current();

    template <class T>
    Entry& For()
    {
        return entries[TypeKey<T>()];
    }
};

// Every live T of the run's running scenes (active objects only), persistent scene first.
template <class T>
std::vector<T*> FindLiveObjectsOfType();

} // namespace kelvane

#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

template <class T>
std::vector<T*> kelvane::FindLiveObjectsOfType()
{
    Runtime& runtime = Runtime::Current();
    std::vector<T*> found = runtime.scenes().persistentScene().FindObjectsOfType<T>();
    for (T* t : runtime.scenes().activeScene().FindObjectsOfType<T>()) {
        found.push_back(t);
    }
    return found;
}
