#pragma once
#include <functional>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "play/BallBody.h"

namespace kelvane::test {

// Records the physics callbacks its object receives, in order, into a log shared by a test.
class ContactRecorder : public Cloneable<ContactRecorder> {
public:
    struct Entry {
        std::string self;  // receiving object
        std::string other; // object of the other collider
        bool trigger = false;
        std::vector<ContactPoint> contacts;
        glm::vec3 relativeVelocity{0.0f};
    };

    explicit ContactRecorder(std::vector<Entry>* log = nullptr) : m_log(log) {}

    // Runs inside the callback, after the entry is recorded.
    std::function<void(const Collision&)> onCollision;
    std::function<void(Collider&)> onTrigger;

    void OnCollisionEnter(const Collision& collision) override
    {
        Entry entry{name(), collision.gameObject->name(), false, {}, collision.relativeVelocity};
        entry.contacts.assign(collision.contacts().begin(), collision.contacts().end());
        Record(std::move(entry));
        if (onCollision) {
            onCollision(collision);
        }
    }
    void OnTriggerEnter(Collider& other) override
    {
        Record({name(), other.gameObject().name(), true, {}, {}});
        if (onTrigger) {
            onTrigger(other);
        }
    }

    std::vector<Entry> own; // this recorder's entries, when no shared log is given

private:
    void Record(Entry entry)
    {
        (m_log ? *m_log : own).push_back(std::move(entry));
    }
    std::vector<Entry>* m_log;
};

// A run with a physics world and builders for the usual bodies: a world in three lines.
//     auto& ball = MakeBall("ball", {0, 0, 0}, 0.15f, {5, 0, 0});
//     MakeBox("wall", {3, 0, 0}, {1, 4, 1});
//     Steps(60);
class PhysicsFixture : public RunFixture {
protected:
    PhysicsWorld& physics() { return PhysicsWorld::Of(*run); }

    // A game ball's body (AddBallBody), simulated, so the physics bounces it.
    GameObject& MakeBall(const std::string& name, const glm::vec3& position, float radius, const glm::vec3& velocity)
    {
        GameObject& object = Make(name);
        object.transform().SetPosition(position);
        AddBallBody(object, BallBodyDef{radius, Rigidbody::BodyType::Simulated}).SetVelocity(velocity);
        object.AddComponent<ContactRecorder>(&contacts);
        return object;
    }

    // A fixed box (a brick, a wall), or a fixed trigger.
    GameObject& MakeBox(const std::string& name, const glm::vec3& position, const glm::vec2& size, bool trigger = false)
    {
        GameObject& object = Make(name);
        object.transform().SetPosition(position);
        auto& collider = object.AddComponent<BoxCollider>();
        collider.size = {size.x, size.y, 1.0f};
        collider.isTrigger = trigger;
        object.AddComponent<ContactRecorder>(&contacts);
        return object;
    }

    // Four walls of the given thickness around an open area centred on the origin.
    void MakeWalls(const glm::vec2& inner, float thickness = 1.0f)
    {
        const float hx = inner.x * 0.5f + thickness * 0.5f;
        const float hy = inner.y * 0.5f + thickness * 0.5f;
        MakeBox("left", {-hx, 0, 0}, {thickness, inner.y + 2 * thickness});
        MakeBox("right", {hx, 0, 0}, {thickness, inner.y + 2 * thickness});
        MakeBox("top", {0, hy, 0}, {inner.x + 2 * thickness, thickness});
        MakeBox("bottom", {0, -hy, 0}, {inner.x + 2 * thickness, thickness});
    }

    // Fixed steps of 1/60 s (one per frame).
    void Steps(int count) { Frames(count); }

    // Recorded callbacks of a given receiver.
    std::vector<ContactRecorder::Entry> ContactsOf(const std::string& self) const
    {
        std::vector<ContactRecorder::Entry> found;
        for (const auto& entry : contacts) {
            if (entry.self == self) {
                found.push_back(entry);
            }
        }
        return found;
    }

    std::vector<ContactRecorder::Entry> contacts;
};

} // namespace kelvane::test
