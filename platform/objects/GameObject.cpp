/*
 * Keeps component life cycles in step with the object tree, and copies, destroys and moves whole
 * objects. Changes to the active flag, the parent or the component list end in RefreshComponent,
 * which compares the wanted state with the flags stored on the component and runs the callbacks
 * that close the gap. Instantiate has the scene copy a tree first and refreshes the copy
 * afterwards, while Destroy only passes the mark on to the scene.
 */
#include "platform/objects/GameObject.h"

#include <algorithm>
#include <array>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"

namespace kelvane {

GameObject::GameObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const
{
    for (const Transform* t = &m_transform; t; t = t->parent()) {
        const GameObject& object = t->gameObject();
        // A pending destroy on this object or an ancestor counts as inactive, so marking a parent
        // makes its whole subtree inactive at once.
        if (!object.m_activeSelf || object.m_pendingDestroy) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    RefreshLiveState();
}

void GameObject::SetLayerRecursively(int layer)
{
    m_layer = layer;
    for (Transform* child : m_transform.children()) {
        child->gameObject().SetLayerRecursively(layer);
    }
}

// On a live object Awake, and OnEnable if enabled, have already run when this returns; values the
// caller sets afterwards come too late for them.
Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& ref = *component;
    // Must be set before the refresh below, because callbacks reach the object, scene and run
    // through this pointer.
    ref.m_gameObject = this;
    m_components.push_back(std::move(component));
    m_scene->Register(ref);
    RefreshComponent(ref);
    return ref;
}

void GameObject::OnParentChanged() { RefreshLiveState(); }

void GameObject::RefreshLiveState()
{
    // Nothing is remembered while activation is held, so a subtree changed in that time needs
    // another refresh once the hold ends.
    if (m_scene->activationHeld()) {
        return;
    }
    // Callbacks may add components or children: walk by index and over a copy of the children (on
    // the stack for the usual few, so pooled objects going in and out allocate nothing).
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // A component added by a callback was already refreshed in Attach; when the index reaches
        // it, its flags match and no callback repeats.
        RefreshComponent(*m_components[i]);
    }
    constexpr std::size_t FEW = 32;
    const std::vector<Transform*>& live = m_transform.children();
    if (live.size() <= FEW) {
        std::array<Transform*, FEW> few;
        const std::size_t count = live.size();
        std::copy(live.begin(), live.end(), few.begin());
        for (std::size_t i = 0; i < count; ++i) {
            few[i]->gameObject().RefreshLiveState();
        }
        return;
    }
    const std::vector<Transform*> children = live;
    for (Transform* child : children) {
        child->gameObject().RefreshLiveState();
    }
}

void GameObject::RefreshComponent(Component& c)
{
    if (m_scene->activationHeld()) {
        return;
    }
    const auto objectLive = [&] { return m_scene->isRunning() && !c.m_destroyed && activeInHierarchy(); };
    if (!c.m_awoken && objectLive()) {
        // Set before the call, so that an Awake which toggles its own object re-enters here
        // without running Awake twice.
        c.m_awoken = true;
        c.Awake();
    }
    // The state is worked out again because Awake may have deactivated or destroyed the object, in
    // which case OnEnable must not follow.
    const bool shouldBeLive = objectLive() && c.m_enabled;
    if (shouldBeLive && !c.m_live) {
        c.m_live = true;
        c.OnEnable();
        if (!c.m_started) {
            m_scene->QueueStart(c);
        }
    } else if (!shouldBeLive && c.m_live) {
        // Cleared first, so StartSequence called from OnDisable returns an empty handle; sequences
        // already running are stopped after the callback.
        c.m_live = false;
        c.OnDisable();
        c.StopAllSequences();
    }
}

GameObject* CloneMap::Map(GameObject* original) const
{
    auto it = m_objects.find(original);
    // An object outside the copied tree maps to itself, so the copy goes on sharing it with the
    // original.
    return it == m_objects.end() ? original : it->second;
}

Ref<GameObject> CloneMap::Map(const Ref<GameObject>& original) const
{
    auto it = m_objects.find(original.rawTarget());
    return it == m_objects.end() ? original : it->second->ref();
}

Transform* CloneMap::Map(Transform* original) const
{
    if (!original) {
        return nullptr;
    }
    // Transforms are looked up through their owning object, which is why null has to be handled
    // before this.
    auto it = m_objects.find(&original->gameObject());
    return it == m_objects.end() ? original : &it->second->transform();
}

GameObject& Instantiate(const GameObject& original, Transform* parent)
{
    Scene& target = parent ? *parent->gameObject().scene() : Runtime::Current().activeScene();
    CloneMap map;
    GameObject& copy = target.CopyTree(original, parent, map);
    copy.RefreshLiveState();
    return copy;
}

GameObject& Instantiate(const GameObject& original) { return Instantiate(original, nullptr); }

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation)
{
    return Instantiate(original, position, rotation, nullptr);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent)
{
    Scene& target = parent ? *parent->gameObject().scene() : Runtime::Current().activeScene();
    CloneMap map;
    GameObject& copy = target.CopyTree(original, parent, map);
    // The pose is set before the refresh, so the Awake and OnEnable calls it triggers see the
    // final position.
    copy.transform().SetPositionAndRotation(position, rotation);
    copy.RefreshLiveState();
    return copy;
}

void Destroy(GameObject& object)
{
    if (object.m_pendingDestroy) {
        return;
    }
    object.m_scene->MarkForDestroy(object);
}

void Destroy(Component& component)
{
    if (component.m_destroyed) {
        return;
    }
    component.gameObject().scene()->MarkForDestroy(component);
}

void DontDestroyOnLoad(GameObject& object)
{
    Transform& root = object.transform().root();
    // A child is refused with a warning and stays in its scene, since only whole trees are moved.
    if (&root != &object.transform()) {
        Log::Warning("[DontDestroyOnLoad] Only root objects can survive scene loads: '" + object.name() + "'");
        return;
    }
    Scene& persistent = object.scene()->runtime().scenes().persistentScene();
    if (object.scene() != &persistent) {
        object.scene()->MoveTree(object, persistent);
    }
}

} // namespace kelvane
