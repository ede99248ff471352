#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kelvane {

class GameObject;
class Runtime;
class Scene;

// Named prototypes. A template is built once, on first request, by its builder into a scene that never
// runs: it never wakes, and game code may read its values (sizes, radii) before any copy exists.
// Copies are made with Instantiate.
class TemplateLibrary {
public:
    using Builder = std::function<void(GameObject& root)>;

    explicit TemplateLibrary(Runtime& runtime);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    void Register(const std::string& name, Builder builder);
    bool IsRegistered(const std::string& name) const { return m_builders.count(name) != 0; }
    // The prototype, built on first use; null (logged) for an unknown name.
    GameObject* Get(const std::string& name);
    // A prototype built in place, for tests and for templates made from other templates.
    GameObject& Create(const std::string& name);
    Scene& scene() { return *m_scene; }

private:
    std::map<std::string, Builder> m_builders;
    std::map<std::string, GameObject*> m_built;
    std::unique_ptr<Scene> m_scene;
};

} // namespace kelvane
