/*
 * Keeps a scene's objects and calls their components phase by phase. The object list owns the game
 * objects, while the component lists hold raw pointers that Unregister takes out when a component
 * goes. A component is called by the frame passes only while it is live and started. Destruction
 * has two steps: marking switches things off and queues them, and FlushDestroyed frees them later.
 * Removed components leave nulls in the lists until that flush closes the gaps.
 */
#include "platform/objects/Scene.h"

#include <algorithm>

#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

// Holds activation while a tree is put together, so nothing wakes before its references are set.
struct Scene::ActivationHold {
    // A count rather than a flag, so that with nested holds only the outermost one releases
    // activation.
    explicit ActivationHold(Scene& s) : scene(s) { ++scene.m_activationHold; }
    ~ActivationHold() { --scene.m_activationHold; }
    ActivationHold(const ActivationHold&) = delete;
    ActivationHold& operator=(const ActivationHold&) = delete;
    Scene& scene;
};

Scene::Scene(Runtime& runtime, std::string name, int buildIndex, bool running)
    : m_runtime(runtime), m_name(std::move(name)), m_buildIndex(buildIndex), m_running(running)
{
    // A level's pools start a few hundred components in one frame; the lists then grow no more.
    constexpr std::size_t WARM_STARTS = 512;
    m_pendingStart.reserve(WARM_STARTS);
    m_startBatch.reserve(WARM_STARTS);
}

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent)
{
    // The list stores pointers, so the returned reference stays valid when later objects make the
    // list grow.
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *m_objects.back();
    if (parent) {
        object.transform().SetParent(parent, false);
    }
    return object;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const
{
    // The search follows list order, with new and moved-in objects at the end, so the earliest
    // entry wins among equal names.
    for (const auto& object : m_objects) {
        if (object->name() == name && !object->isDestroyed() && (includeInactive || object->activeInHierarchy())) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (const auto& object : m_objects) {
        if (object->CompareTag(tag) && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> found;
    for (const auto& object : m_objects) {
        if (object->CompareTag(tag) && object->activeInHierarchy()) {
            found.push_back(object.get());
        }
    }
    return found;
}

std::vector<GameObject*> Scene::rootObjects() const
{
    std::vector<GameObject*> roots;
    for (const auto& object : m_objects) {
        if (!object->transform().parent() && !object->isDestroyed()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void Scene::RunStarts()
{
    // The two lists swap and keep their capacity, so queueing starts allocates nothing once warm.
    // Starts queued by a Start wait for the next batch; the batch is read by index because a Start
    // may destroy a component, which only clears it from the pending list. A Start that runs the starts
    // again leaves them to this loop.
    if (m_runningStarts) {
        return;
    }
    m_runningStarts = true;
    // Runs until no Start queues another, so components made by a Start are started before the
    // next phase begins.
    while (!m_pendingStart.empty()) {
        m_startBatch.swap(m_pendingStart);
        for (std::size_t i = 0; i < m_startBatch.size(); ++i) {
            Component* c = m_startBatch[i];
            // A component that is no longer live leaves the batch unstarted and has to be queued
            // again to get its Start. One queued twice is started once, because the flag is set
            // before the call.
            if (c->m_live && !c->m_started) {
                c->m_started = true;
                c->Start();
            }
        }
        m_startBatch.clear();
    }
    m_runningStarts = false;
}

template <class F>
void Scene::ForEachLive(const std::vector<Component*>& list, F&& call)
{
    // Components added during the pass wait for the next one.
    const std::size_t count = list.size();
    // Indexing stays valid when a callback adds components and the list reallocates. The list must
    // not shrink during a pass, so compaction is left to FlushDestroyed.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->m_live && c->m_started) {
            call(*c);
        }
    }
}

void Scene::RunFixedUpdate()
{
    ForEachLive(m_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate()
{
    ForEachLive(m_updaters, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate()
{
    ForEachLive(m_lateUpdaters, [](Component& c) { c.LateUpdate(); });
}

void Scene::Register(Component& component)
{
    // The answer is stored so that Unregister later looks in the same lists that were joined here.
    component.m_passes = component.framePasses();
    m_components.push_back(&component);
    if (component.m_passes & Component::FIXED_UPDATE_PASS) {
        m_fixedUpdaters.push_back(&component);
    }
    if (component.m_passes & Component::UPDATE_PASS) {
        m_updaters.push_back(&component);
    }
    if (component.m_passes & Component::LATE_UPDATE_PASS) {
        m_lateUpdaters.push_back(&component);
    }
}

namespace {

// Clears `component` from `list` (left null until the end of the frame, so passes keep their places).
bool ClearFrom(std::vector<Component*>& list, const Component& component)
{
    auto it = std::find(list.begin(), list.end(), &component);
    if (it == list.end()) {
        return false;
    }
    *it = nullptr;
    return true;
}

} // namespace

void Scene::Unregister(Component& component)
{
    if (ClearFrom(m_components, component)) {
        m_needsCompact = true;
        if (component.m_passes & Component::FIXED_UPDATE_PASS) {
            ClearFrom(m_fixedUpdaters, component);
        }
        if (component.m_passes & Component::UPDATE_PASS) {
            ClearFrom(m_updaters, component);
        }
        if (component.m_passes & Component::LATE_UPDATE_PASS) {
            ClearFrom(m_lateUpdaters, component);
        }
    }
    // Erased instead of nulled, because RunStarts reads these entries without a null check. It
    // walks m_startBatch, so erasing here does not disturb its loop.
    m_pendingStart.erase(std::remove(m_pendingStart.begin(), m_pendingStart.end(), &component), m_pendingStart.end());
}

namespace {

// Adds the tree to `out`, each object once.
void AddTree(GameObject& object, std::vector<GameObject*>& out)
{
    // Only the adding is skipped for a listed object; its children are still visited. If a child
    // was collected first and its parent comes later, the order is child, parent, then the
    // parent's other descendants.
    if (std::find(out.begin(), out.end(), &object) == out.end()) {
        out.push_back(&object);
    }
    for (Transform* child : object.transform().children()) {
        AddTree(child->gameObject(), out);
    }
}

} // namespace

void Scene::MarkPendingDestroy(GameObject& object)
{
    // The whole tree carries the flag because FlushDestroyed checks only a component's direct
    // owner, not the owner's ancestors.
    object.m_pendingDestroy = true;
    for (Transform* child : object.transform().children()) {
        MarkPendingDestroy(child->gameObject());
    }
}

void Scene::MarkForDestroy(GameObject& object)
{
    MarkPendingDestroy(object);
    // Only the top of the tree is queued. DestroyNow collects the descendants at flush time, so
    // children attached after this call are included.
    m_destroyQueue.push_back(&object);
    // Destroyed objects stop taking part at once: OnDisable now, OnDestroy at the end of the frame.
    object.RefreshLiveState();
}

void Scene::MarkForDestroy(Component& component)
{
    component.m_destroyed = true;
    // The component is only queued here, since freeing it now could delete it while one of its own
    // callbacks is running.
    m_componentDestroyQueue.push_back(&component);
    component.gameObject().RefreshComponent(component);
}

void Scene::FlushDestroyed()
{
    // The lists are swapped with kept ones, so destroying things in a warm frame allocates nothing
    // of its own; callbacks queueing more are taken by the next round.
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        std::vector<Component*>& components = m_flushComponents;
        components.clear();
        components.swap(m_componentDestroyQueue);
        for (Component* c : components) {
            GameObject& owner = c->gameObject();
            if (owner.m_pendingDestroy) {
                continue; // goes with its object
            }
            // A component that never woke gets no OnDestroy.
            if (c->m_awoken) {
                c->OnDestroy();
            }
            // Must come before the erase below, which frees the component and would leave the
            // lists pointing at it.
            Unregister(*c);
            auto& list = owner.m_components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        components.clear();
        // Objects go after the queued components in each round, because the loop above still reads
        // the owner of each component.
        std::vector<GameObject*>& roots = m_flushRoots;
        roots.clear();
        roots.swap(m_destroyQueue);
        DestroyNow(roots);
        roots.clear();
    }
    if (m_needsCompact) {
        for (std::vector<Component*>* list : {&m_components, &m_fixedUpdaters, &m_updaters, &m_lateUpdaters}) {
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        }
        m_needsCompact = false;
    }
}

void Scene::DestroyNow(const std::vector<GameObject*>& roots)
{
    // A root may sit inside another root's tree: each object once. The list is kept between frames.
    std::vector<GameObject*>& doomed = m_doomed;
    doomed.clear();
    for (GameObject* root : roots) {
        // A root already in the list was added along with its whole tree, so it can be skipped.
        if (std::find(doomed.begin(), doomed.end(), root) == doomed.end()) {
            AddTree(*root, doomed);
        }
    }
    // Flagging, refreshing and OnDestroy are separate passes: every object in the group is flagged
    // before any is refreshed, and all are refreshed before the first OnDestroy in this function.
    for (GameObject* o : doomed) {
        o->m_pendingDestroy = true;
    }
    for (GameObject* o : doomed) {
        o->RefreshLiveState();
    }
    for (GameObject* o : doomed) {
        // The size is read again on each turn, since an OnDestroy may add a component to the same
        // object.
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (c.m_awoken && !c.m_destroyed) {
                c.m_destroyed = true;
                c.OnDestroy();
            }
        }
    }
    // Nothing is freed until this loop ends, because the parent of a doomed object may itself be
    // doomed and is still read here.
    for (GameObject* o : doomed) {
        Transform* parent = o->transform().parent();
        // Only links to surviving parents need cutting. If B with child C is destroyed under a
        // living A, B is removed from A's children, while C's link disappears along with B.
        if (parent && !parent->gameObject().m_pendingDestroy) {
            auto& siblings = parent->m_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform()), siblings.end());
        }
        for (const auto& c : o->m_components) {
            Unregister(*c);
        }
    }
    m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                   [](const auto& object) { return object->m_pendingDestroy; }),
                    m_objects.end());
}

void Scene::Activate()
{
    if (m_running) {
        return;
    }
    // Set before the refresh, so callbacks that it triggers already see a running scene.
    m_running = true;
    // rootObjects returns a separate list, so objects created by a waking component cannot
    // invalidate this loop.
    for (GameObject* root : rootObjects()) {
        root->RefreshLiveState();
    }
}

void Scene::DestroyAll()
{
    std::vector<GameObject*> roots = rootObjects();
    // rootObjects leaves out objects already marked as destroyed, so marked roots are added here.
    // Marked children are reached through their parents.
    for (const auto& object : m_objects) {
        if (object->isDestroyed() && !object->transform().parent()) {
            roots.push_back(object.get());
        }
    }
    // The queued pointers would dangle once the objects are freed below.
    m_destroyQueue.clear();
    m_componentDestroyQueue.clear();
    DestroyNow(roots);
    // Callbacks may have created objects during DestroyNow; those are dropped here, and the lists
    // of raw pointers are emptied along with them.
    m_objects.clear();
    m_components.clear();
    m_fixedUpdaters.clear();
    m_updaters.clear();
    m_lateUpdaters.clear();
    m_pendingStart.clear();
    m_needsCompact = false;
}

GameObject& Scene::CopyTree(const GameObject& original, Transform* parent, CloneMap& map)
{
    // Held until the function returns, so it covers both the copying and the remapping.
    ActivationHold hold(*this);
    std::vector<Component*> copies;
    struct Copier {
        Scene& scene;
        CloneMap& map;
        std::vector<Component*>& copies;
        GameObject& Copy(const GameObject& source, Transform* under)
        {
            GameObject& object = scene.CreateObject(source.name(), under);
            object.m_tag = source.m_tag;
            object.m_layer = source.m_layer;
            object.m_activeSelf = source.m_activeSelf;
            object.transform().SetLocalPosition(source.transform().localPosition());
            object.transform().SetLocalRotation(source.transform().localRotation());
            object.transform().SetLocalScale(source.transform().localScale());
            // Originals are paired with their copies as the tree is built, objects and components
            // alike; the remapping step relies on these pairs.
            map.Add(&source, &object);
            for (const auto& component : source.components()) {
                if (component->isDestroyed()) {
                    continue;
                }
                std::unique_ptr<Component> copy = component->Clone();
                // A component whose Clone returns null is left out of the copy and gets no entry
                // in the map.
                if (!copy) {
                    continue;
                }
                Component& added = object.AddComponent(std::move(copy));
                map.Add(component.get(), &added);
                copies.push_back(&added);
            }
            for (Transform* child : source.transform().children()) {
                Copy(child->gameObject(), &object.transform());
            }
            return object;
        }
    };
    GameObject& root = Copier{*this, map, copies}.Copy(original, parent);
    // Remapping waits for the complete tree, since a component on the root may refer to a
    // grandchild that is copied much later.
    for (Component* c : copies) {
        c->RemapReferences(map);
    }
    return root;
}

void Scene::MoveTree(GameObject& root, Scene& target)
{
    std::vector<GameObject*> tree;
    AddTree(root, tree);
    // The tree was collected beforehand because this loop removes entries from m_objects. Parents
    // come before their children.
    for (GameObject* o : tree) {
        auto it = std::find_if(m_objects.begin(), m_objects.end(), [o](const auto& p) { return p.get() == o; });
        if (it == m_objects.end()) {
            continue;
        }
        // Ownership moves but the object keeps its address, so existing pointers to it remain
        // valid. The emptied slot is then erased.
        target.m_objects.push_back(std::move(*it));
        m_objects.erase(it);
        o->m_scene = &target;
        for (const auto& c : o->m_components) {
            // Has to be read before Unregister, which also removes the component from the pending
            // list; otherwise its Start would be lost in the move.
            const bool pending = std::find(m_pendingStart.begin(), m_pendingStart.end(), c.get()) != m_pendingStart.end();
            Unregister(*c);
            target.Register(*c);
            if (pending) {
                target.QueueStart(*c);
            }
        }
    }
    // A parent left in another scene would tie the two scenes together, so the root is detached.
    // Links inside the tree stay as they are.
    if (root.transform().parent() && root.transform().parent()->gameObject().scene() != &target) {
        root.transform().SetParent(nullptr, true);
    }
    // Comes last, when owner scene, component lists and parent are settled, because the target may
    // differ from this scene in whether it is running.
    root.RefreshLiveState();
}

} // namespace kelvane
