#pragma once
#include <optional>

#include <nlohmann/json.hpp>

namespace kelvane {

// How every reader of the game takes a record's members out of a parsed document (JsonDocument parses):
// a member that is absent or null keeps the record's default. Each reader keeps its own word on a value
// of the wrong kind (the level catalogue logs and keeps the default, the save record refuses the file),
// so Find is the shared part and Read the plain case.
struct JsonMembers {
    JsonMembers() = delete;

    // The member `key` of `object` when it is there and not null; null otherwise (also for a non-object).
    template <class Json>
    static const Json* Find(const Json& object, const char* key)
    {
        if (!object.is_object()) {
            return nullptr;
        }
        const auto it = object.find(key);
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }

    // Sets `field` from the member when it is there and not null, converted by the JSON library (which
    // throws nlohmann::json::exception for a value of another kind). True when it was set.
    template <class Json, class T>
    static bool Read(const Json& object, const char* key, T& field)
    {
        const Json* value = Find(object, key);
        if (!value) {
            return false;
        }
        field = value->template get<T>();
        return true;
    }

    // The member as T, or `fallback` when it is absent or null.
    template <class T, class Json>
    static T Value(const Json& object, const char* key, T fallback)
    {
        Read(object, key, fallback);
        return fallback;
    }

    template <class Json, class T>
    static bool Read(const Json& object, const char* key, std::optional<T>& field)
    {
        const Json* value = Find(object, key);
        if (!value) {
            return false;
        }
        field = value->template get<T>();
        return true;
    }
};

} // namespace kelvane
