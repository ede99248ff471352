/*
 * Looks a prototype up by name and, on the first request, makes an empty root object in the
 * library's own scene and lets the registered builder fill it.
 */
#include "platform/objects/TemplateLibrary.h"

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

namespace kelvane {

TemplateLibrary::TemplateLibrary(Runtime& runtime) : m_scene(std::make_unique<Scene>(runtime, "Templates", -1, false)) {}

TemplateLibrary::~TemplateLibrary() = default;

void TemplateLibrary::Register(const std::string& name, Builder builder) { m_builders[name] = std::move(builder); }

GameObject* TemplateLibrary::Get(const std::string& name)
{
    if (auto it = m_built.find(name); it != m_built.end()) {
        return it->second;
    }
    auto builder = m_builders.find(name);
    if (builder == m_builders.end()) {
        Log::Error("[TemplateLibrary] No template named '" + name + "'");
        return nullptr;
    }
    // Create records the root in m_built before the builder runs, so a builder that asks for its
    // own name gets the unfinished root instead of recursing without end.
    GameObject& root = Create(name);
    builder->second(root);
    return &root;
}

GameObject& TemplateLibrary::Create(const std::string& name)
{
    GameObject& root = m_scene->CreateObject(name);
    m_built[name] = &root;
    return root;
}

} // namespace kelvane
