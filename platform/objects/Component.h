#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/objects/Ref.h"
#include "platform/objects/SequenceScheduler.h"

namespace kelvane {

class GameObject;
class Transform;
class Runtime;
class Time;
class Random;
class Collider;
struct Collision;
class CloneMap;
class Component;
void Destroy(Component& component);

// Behaviour attached to a GameObject. The run calls, in this order over a component's life:
//   Awake      once, when its object is first active in a running scene (even while disabled);
//   OnEnable   each time it becomes enabled and active;
//   Start      once, before its first Update;
//   FixedUpdate / Update / LateUpdate  each fixed step / frame while enabled and active;
//   OnDisable  each time it stops being enabled and active (its sequences stop here);
//   OnDestroy  once, when it is destroyed after having awoken.
// Physics calls OnCollisionEnter and OnTriggerEnter after the physics step.
//
// Components are copied when a template is instantiated: derive through Cloneable<Derived, Base>,
// and remap references to objects of the copied tree in RemapReferences.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // A particle of a system on this object (or one that hit a collider of this object) collided;
    // the system's GetCollisionEvents gives the contacts. Called after the particles' update.
    virtual void OnParticleCollision(GameObject& /*other*/) {}
    // The window lost or regained the focus; the application was sent to the background (minimised)
    // or came back. Called from the window back-end at the start of a frame.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The run was asked to end (the window closed, a script's quit), before its scenes go.
    virtual void OnApplicationQuit() {}

    // A copy of this component's configuration for a new object (template instantiation).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // The frame passes that call this component: a class whose FixedUpdate, Update or LateUpdate is
    // Component's own (empty) one is left out of that pass. Cloneable answers for its class, counting a
    // definition anywhere between it and Component (a menu's Update inherited from Menu is called); any
    // other class is called by all three.
    enum FramePass : unsigned { FIXED_UPDATE_PASS = 1u, UPDATE_PASS = 2u, LATE_UPDATE_PASS = 4u, ALL_PASSES = 7u };
    virtual unsigned framePasses() const { return ALL_PASSES; }
    // After a tree is copied: point fields that referred into the original tree at the copy.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    Runtime& runtime() const;
    Time& time() const;
    Random& random() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in a running scene: what Update needs.
    bool isActiveAndEnabled() const { return m_live; }
    bool isDestroyed() const { return m_destroyed; }

    // Timed sequences owned by this component: they stop when it is disabled or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    Ref<Component> ref() { return {this, m_alive}; }
    template <class T>
    Ref<T> refAs()
    {
        return {static_cast<T*>(this), m_alive};
    }
    std::weak_ptr<const void> aliveToken() const { return m_alive; }

protected:
    // Copies configuration only; the copy starts a fresh life on its new object.
    Component(const Component& other) : m_enabled(other.m_enabled) {}

private:
    friend class GameObject;
    friend class Scene;
    friend void Destroy(Component&);

    GameObject* m_gameObject = nullptr;
    std::shared_ptr<const void> m_alive = std::make_shared<int>(0);
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false;
    bool m_destroyed = false;
    unsigned m_passes = 0; // framePasses() when its scene registered it
};

// Whether T's FixedUpdate, Update or LateUpdate, found by name, is Component's own: nothing between T
// and Component defines it. One that cannot be named from here (not public, overloaded) counts as defined.
template <class T>
concept InheritsFixedUpdate = requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
template <class T>
concept InheritsUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
template <class T>
concept InheritsLateUpdate = requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };

template <class T>
constexpr unsigned FramePassesOf()
{
    return (InheritsFixedUpdate<T> ? 0u : Component::FIXED_UPDATE_PASS) | (InheritsUpdate<T> ? 0u : Component::UPDATE_PASS) |
           (InheritsLateUpdate<T> ? 0u : Component::LATE_UPDATE_PASS);
}

// Gives Derived its Clone(): a copy of its configuration, or a fresh default component for classes that
// cannot be copied (services that own their state, which a copy should not share).
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        if constexpr (std::is_copy_constructible_v<Derived>) {
            return std::make_unique<Derived>(static_cast<const Derived&>(*this));
        } else {
            return std::make_unique<Derived>();
        }
    }
    unsigned framePasses() const override
    {
        // A class derived from Derived without a Cloneable of its own may define any of them.
        return typeid(*this) == typeid(Derived) ? FramePassesOf<Derived>() : Component::ALL_PASSES;
    }

protected:
    Cloneable() = default;
    Cloneable(const Cloneable&) = default;
};

} // namespace kelvane
