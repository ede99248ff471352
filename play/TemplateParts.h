#pragma once
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"

namespace kelvane {

// Small steps shared by the play templates' builders.

// The project's layer of that name, or `fallback` when the project has none.
inline int LayerOr(const char* name, int fallback)
{
    const int layer = Runtime::Current().tagsAndLayers().FindLayer(name);
    return layer >= 0 ? layer : fallback;
}

// A new child of `parent`, on the parent's layer.
inline GameObject& Child(GameObject& parent, const char* name)
{
    GameObject& child = parent.scene()->CreateObject(name, &parent.transform());
    child.SetLayer(parent.layer());
    return child;
}

} // namespace kelvane
