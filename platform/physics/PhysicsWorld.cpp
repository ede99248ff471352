/*
 * Runs a Box2D world for the scene's bodies and colliders, with the Transforms as the place where
 * code reads and writes poses. A fixed step first takes in what changed on colliders and bodies,
 * then lets Box2D step while the listener only records new contacts, then writes moved poses back
 * and at last calls the enter events. A collider hangs on the nearest body at or above it, or on a
 * fixed body of its own. The overlap and ray queries sync first, while the const lookups see the
 * world as the last sync or step left it.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <box2d/box2d.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsParticleCollisions.h"
#include "platform/physics/PlanarPose.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/render/ParticleCollisionWorld.h"

namespace kelvane {
namespace {

constexpr float DEFAULT_GRAVITY_Y = -9.81f; // world units per second squared
// Poses and sizes closer than this (world units, radians) count as unchanged, so rounding in the
// Transform's matrices never rebuilds a shape.
constexpr float POSE_TOLERANCE = 1e-5f;
// A ray longer than this (world units) is cut to it: the play field is a few dozen units across.
constexpr float LONGEST_RAY = 1.0e4f;

// Relies on BuildFixtures, which stores the collider's address as user data in each fixture it
// makes. The pointer is not checked, so a collider has to lose its fixtures before it goes.
Collider* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

// Anything outside 0 to 31 counts as layer 0, so shifts of a 32-bit mask and indexes into the mask
// table stay in range: 5 stays 5, while 32 and -1 both give 0.
int LayerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

// Colliders meet once per pair whatever the number of their shapes touching; the pair is keyed by the
// two serials (the run makes fewer than 2^32 colliders).
std::uint64_t PairKey(const Collider& first, const Collider& second)
{
    // Callers pass the collider with the smaller serial first, so both orders of a contact give
    // one key. Serials 3 and 7 put 3 in the upper half and 7 in the lower.
    return (first.serial() << 32) | (second.serial() & 0xFFFFFFFFu);
}

bool Near(float a, float b) { return std::abs(a - b) <= POSE_TOLERANCE; }
bool Near(const glm::vec2& a, const glm::vec2& b) { return Near(a.x, b.x) && Near(a.y, b.y); }

bool SameShapes(const Collider::Shapes& a, const Collider::Shapes& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || !Near(a[i].center, b[i].center) || !Near(a[i].halfExtents, b[i].halfExtents) ||
            !Near(a[i].radius, b[i].radius)) {
            return false;
        }
    }
    return true;
}

// Brings an angle into -PI to PI so that a difference of two angles is the short way round: from
// 3.0 to -3.0 is -6.0, which becomes about 0.283. Each pass takes off one full turn, so it suits
// angles a few turns out at most.
float WrapAngle(float radians)
{
    constexpr float PI = 3.14159265358979f;
    while (radians > PI) {
        radians -= 2.0f * PI;
    }
    while (radians < -PI) {
        radians += 2.0f * PI;
    }
    return radians;
}

int Depth(const Transform& transform)
{
    int depth = 0;
    for (const Transform* t = transform.parent(); t; t = t->parent()) {
        ++depth;
    }
    return depth;
}

// The collider's own pose in the world: its centre and its turn about z.
PlanarPose ColliderPose(const Collider& collider)
{
    const Transform& t = collider.transform();
    // Without a centre offset the pose is the Transform's own. Otherwise the offset goes through
    // TransformPoint, since it is given in the collider's local space.
    if (collider.center == glm::vec3(0.0f)) {
        return PlanarPose::Of(t);
    }
    const glm::vec3 p = t.TransformPoint(collider.center);
    return {{p.x, p.y}, PlanarPose::AngleOf(t.rotation())};
}

// Asks each component just before its call whether it is active, since an earlier callback may
// have switched it off. The size is read on each pass, so components appended meanwhile get the
// call too.
template <class F>
void CallComponents(GameObject& object, F&& call)
{
    // By index: a callback may add components to the object.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        if (component.isActiveAndEnabled()) {
            call(component);
        }
    }
}

} // namespace

// Owns the Box2D world and serves as its contact listener and filter. During a step the callbacks
// fill `pending` and keep the touching counts; Dispatch takes the events out afterwards. The lists
// live here so that their memory is used again from step to step.
struct PhysicsWorld::Detail final : b2ContactListener, b2ContactFilter {
    // One pair of colliders that began touching during a step; `first` is the one made earlier.
    struct PendingContact {
        // References rather than plain pointers, because a callback may destroy a collider before
        // a later event that names it is delivered; Dispatch checks both.
        Ref<Collider> first;
        Ref<Collider> second;
        std::uint64_t key = 0;
        bool trigger = false;
        int pointCount = 0;
        std::array<b2Vec2, Collision::MAX_CONTACTS> points{};
        std::array<float, Collision::MAX_CONTACTS> separations{};
        b2Vec2 normal{0.0f, 0.0f};           // from first towards second
        b2Vec2 relativeVelocity{0.0f, 0.0f}; // second's minus first's
    };

    explicit Detail(PhysicsWorld& world) : owner(world), box2d(b2Vec2(0.0f, DEFAULT_GRAVITY_Y))
    {
        box2d.SetContactListener(this);
        box2d.SetContactFilter(this);
        // Nothing in the game rests for long, and a body that never sleeps never misses a wake-up.
        box2d.SetAllowSleeping(false);
    }

    // One row is enough because IgnoreLayerCollision changes both rows of a pair together. The
    // layers are those stored at the last build or sync, so a change of an object's layer takes
    // effect through SyncCollider.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override
    {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        return ((owner.m_collisionMasks[static_cast<std::size_t>(ca->m_built.layer)] >> cb->m_built.layer) & 1u) != 0;
    }

    // Called inside the Box2D step: only record.
    void BeginContact(b2Contact* contact) override
    {
        Collider* a = ColliderOf(contact->GetFixtureA());
        Collider* b = ColliderOf(contact->GetFixtureB());
        // The collider made earlier is put first whichever fixture Box2D names A, so the key and
        // the direction of the normal and velocity do not depend on Box2D's order.
        const bool swapped = a->serial() > b->serial();
        Collider* first = swapped ? b : a;
        Collider* second = swapped ? a : b;
        const std::uint64_t key = PairKey(*first, *second);
        // The count goes up for each touching shape, whether or not an event follows, so that
        // EndContact can take it down by one for each that parts.
        const int touchingShapes = ++TouchingCount(key);

        PendingContact* pendingContact = nullptr;
        bool fresh = false;
        if (PendingContact* same = FindPending(key)) {
            // Another shape of the same pair in the same step (the parts of a capsule): one event.
            pendingContact = same;
        } else if (touchingShapes == 1) {
            PendingContact& created = pending.emplace_back();
            created.key = key;
            created.first = first->refAs<Collider>();
            created.second = second->refAs<Collider>();
            created.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
            pendingContact = &created;
            fresh = true;
        } else {
            // The pair already touched before this step, so a further shape joining in starts no
            // enter event. A capsule standing on one end that tips onto its side raises the count
            // to 2 and ends here.
            return;
        }
        // Sensor contacts carry no manifold, so there are no points to read.
        if (pendingContact->trigger) {
            return;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int count = contact->GetManifold()->pointCount;
        // Box2D's normal runs from fixture A to fixture B; negated when the two were swapped, it
        // runs from first to second.
        const b2Vec2 normal = swapped ? -manifold.normal : manifold.normal;
        // The first shape that brings points sets the normal for the whole event. Later shapes add
        // their points under that same normal.
        if (fresh || pendingContact->pointCount == 0) {
            pendingContact->normal = normal;
        }
        // Stops when the event is full: with 3 points stored and 2 more arriving, one is taken and
        // the last is dropped.
        for (int i = 0; i < count && pendingContact->pointCount < Collision::MAX_CONTACTS; ++i) {
            const auto slot = static_cast<std::size_t>(pendingContact->pointCount++);
            pendingContact->points[slot] = manifold.points[i];
            pendingContact->separations[slot] = manifold.separations[i];
        }
        // Read as the contact begins, before the solver answers it with an impulse. Velocity at a
        // point includes the body's spin, so a ball turning on the spot still shows speed at its
        // rim.
        if (fresh && count > 0) {
            const b2Vec2 at = manifold.points[0];
            const b2Body* firstBody = (swapped ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
            const b2Body* secondBody = (swapped ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
            pendingContact->relativeVelocity =
                secondBody->GetLinearVelocityFromWorldPoint(at) - firstBody->GetLinearVelocityFromWorldPoint(at);
        }
    }

    // Called inside the step, and when shapes or bodies are destroyed or switched outside it.
    void EndContact(b2Contact* contact) override
    {
        const Collider* a = ColliderOf(contact->GetFixtureA());
        const Collider* b = ColliderOf(contact->GetFixtureB());
        const std::uint64_t key = a->serial() < b->serial() ? PairKey(*a, *b) : PairKey(*b, *a);
        for (std::size_t i = 0; i < touching.size(); ++i) {
            if (touching[i].first == key) {
                // A pair with 2 touching shapes stays listed when the first parts and goes when
                // the second does. The next touch then finds no entry, counts as 1 and makes a new
                // event.
                if (--touching[i].second <= 0) {
                    touching[i] = touching.back();
                    touching.pop_back();
                }
                return;
            }
        }
    }

    // Flat lists rather than hash maps: a step has a handful of touching pairs, and a list that keeps
    // its capacity allocates nothing once the play is warm.
    int& TouchingCount(std::uint64_t key)
    {
        for (auto& [pair, count] : touching) {
            if (pair == key) {
                return count;
            }
        }
        // A pair not listed yet starts at 0, so the increment in BeginContact makes it 1, the
        // value that marks a new touch. The returned reference holds only until the list next
        // changes.
        return touching.emplace_back(key, 0).second;
    }
    PendingContact* FindPending(std::uint64_t key)
    {
        for (PendingContact& p : pending) {
            if (p.key == key) {
                return &p;
            }
        }
        return nullptr;
    }

    PhysicsWorld& owner;
    b2World box2d;
    std::vector<PendingContact> pending;
    // The events being delivered; kept to reuse its capacity.
    std::vector<PendingContact> dispatching;
    // Touching shape pairs per collider pair; an enter event starts when the count leaves 0.
    std::vector<std::pair<std::uint64_t, int>> touching;
    // Bodies written back in a step, with their depth below the scene root (reused every step).
    std::vector<std::pair<int, Rigidbody*>> moving;
    Collider::Shapes scratch;
};

PhysicsWorld::PhysicsWorld() : m_detail(std::make_unique<Detail>(*this)) { m_collisionMasks.fill(ALL_LAYERS); }

// Only lets go of pointers: the Box2D bodies and fixtures are freed with the world inside
// m_detail, so they need not be destroyed one by one.
PhysicsWorld::~PhysicsWorld()
{
    if (m_installedIn && ParticleCollisionWorld::Of(*m_installedIn) == m_particleCollisions.get()) {
        ParticleCollisionWorld::Install(*m_installedIn, nullptr);
    }
    // Components that outlive the world (a run torn down out of order) must not reach into it.
    for (Collider* collider : m_colliders) {
        collider->m_world = nullptr;
        collider->m_attached = nullptr;
        collider->m_ownBody = nullptr;
        collider->m_fixtures.clear();
    }
    for (Rigidbody* body : m_rigidbodies) {
        body->m_world = nullptr;
        body->m_body = nullptr;
        body->m_colliders.clear();
    }
}

// Makes the world at its first use in a run and gives back the same one afterwards. The particle
// adapter is set up here and not in the constructor, because installing it needs the run.
PhysicsWorld& PhysicsWorld::Of(Runtime& run)
{
    if (PhysicsWorld* world = run.GetSystem<PhysicsWorld>()) {
        return *world;
    }
    PhysicsWorld& world = run.AddSystem(std::make_unique<PhysicsWorld>());
    world.m_particleCollisions = std::make_unique<PhysicsParticleCollisions>(world);
    world.m_installedIn = &run;
    ParticleCollisionWorld::Install(run, world.m_particleCollisions.get());
    return world;
}

glm::vec3 PhysicsWorld::gravity() const
{
    const b2Vec2 g = m_detail->box2d.GetGravity();
    return {g.x, g.y, 0.0f};
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) { m_detail->box2d.SetGravity(b2Vec2(gravity.x, gravity.y)); }

// Contacts that meet slower than this do not bounce. Box2D holds the value per fixture, so the
// stored one serves fixtures built later and the loop updates those that exist. A negative value
// becomes 0.
void PhysicsWorld::SetBounceThreshold(float unitsPerSecond)
{
    m_bounceThreshold = std::max(0.0f, unitsPerSecond);
    for (Collider* collider : m_colliders) {
        for (b2Fixture* fixture : collider->m_fixtures) {
            fixture->SetRestitutionThreshold(m_bounceThreshold);
        }
    }
}

// Keeps the table symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5, and
// allowing them sets both again. An out-of-range number acts on layer 0.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    a = LayerIndex(a);
    b = LayerIndex(b);
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (ignore) {
        m_collisionMasks[ua] &= ~(1u << b);
        m_collisionMasks[ub] &= ~(1u << a);
    } else {
        m_collisionMasks[ua] |= 1u << b;
        m_collisionMasks[ub] |= 1u << a;
    }
    // Pairs already touching are re-judged at the next step.
    for (Collider* collider : m_colliders) {
        for (b2Fixture* fixture : collider->m_fixtures) {
            fixture->Refilter();
        }
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const
{
    return ((m_collisionMasks[static_cast<std::size_t>(LayerIndex(a))] >> LayerIndex(b)) & 1u) == 0;
}

std::uint32_t PhysicsWorld::CollisionMask(int layer) const
{
    return m_collisionMasks[static_cast<std::size_t>(LayerIndex(layer))];
}

// ---- Bodies and colliders joining and leaving ----

void PhysicsWorld::AddRigidbody(Rigidbody& body)
{
    if (body.m_body) {
        return;
    }
    const PlanarPose pose = PlanarPose::Of(body.transform());
    b2BodyDef def;
    switch (body.m_bodyType) {
    case Rigidbody::BodyType::Static:
        def.type = b2_staticBody;
        break;
    case Rigidbody::BodyType::Kinematic:
        def.type = b2_kinematicBody;
        break;
    case Rigidbody::BodyType::Simulated:
        def.type = b2_dynamicBody;
        break;
    }
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.linearVelocity.Set(body.m_velocity.x, body.m_velocity.y);
    def.angularVelocity = body.m_angularSpeed;
    def.gravityScale = body.m_gravityScale;
    def.linearDamping = body.m_linearDamping;
    def.angularDamping = body.m_angularDamping;
    def.fixedRotation = body.m_freezeRotation;
    def.bullet = body.m_continuous;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body.m_body = m_detail->box2d.CreateBody(&def);
    // The pose just given to Box2D is recorded as known, so the first SyncBody does not take it
    // for a move by code.
    body.m_syncedPosition = pose.position;
    body.m_syncedAngle = pose.angle;
    body.m_hasTargetPosition = body.m_hasTargetRotation = false;
    body.m_movedPosition = body.m_movedRotation = false;
    body.m_worldIndex = m_rigidbodies.size();
    m_rigidbodies.push_back(&body);
    // emplace leaves an existing entry alone: with two bodies on one object the first keeps the
    // colliders, and the second takes over when that one is removed.
    m_bodyByObject.emplace(&body.gameObject(), &body);
    ++m_bodiesVersion;
    body.ApplyMass();
    // Comes last because it looks bodies up in m_bodyByObject and builds fixtures on m_body.
    // Colliders at or below this object that were fixed, or hung on a body further up, move over
    // to this one.
    RefreshAttachments(body.gameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body)
{
    if (!body.m_body) {
        body.m_world = nullptr;
        return;
    }
    // Detaching edits body.m_colliders: walk a copy, in a buffer kept from call to call.
    std::vector<Collider*> colliders;
    colliders.swap(m_detachScratch);
    colliders.assign(body.m_colliders.begin(), body.m_colliders.end());
    for (Collider* collider : colliders) {
        Detach(*collider);
    }
    m_detail->box2d.DestroyBody(body.m_body);
    body.m_body = nullptr;
    // A body enabled again (a pooled object) starts at rest.
    body.m_velocity = glm::vec2(0.0f);
    body.m_angularSpeed = 0.0f;

    // Fills the gap with the last body and corrects that one's index: removing index 1 of 4 moves
    // the body at 3 to 1. It also holds when the removed body is the last.
    const std::size_t index = body.m_worldIndex;
    m_rigidbodies[index] = m_rigidbodies.back();
    m_rigidbodies[index]->m_worldIndex = index;
    m_rigidbodies.pop_back();
    body.m_world = nullptr;
    if (auto it = m_bodyByObject.find(&body.gameObject()); it != m_bodyByObject.end() && it->second == &body) {
        m_bodyByObject.erase(it);
        ++m_bodiesVersion;
        // A second body on the same object takes over.
        for (Rigidbody* other : m_rigidbodies) {
            if (&other->gameObject() == &body.gameObject()) {
                m_bodyByObject.emplace(&other->gameObject(), other);
                break;
            }
        }
    }

    // Colliders that stay enabled fall back to a body further up, or become fixed.
    for (Collider* collider : colliders) {
        // By now the map no longer names this body, so FindOwner inside Attach cannot pick it
        // again.
        if (collider->isActiveAndEnabled() && collider->gameObject().activeInHierarchy() && collider->m_world) {
            Attach(*collider);
        }
    }
    colliders.clear();
    m_detachScratch.swap(colliders);
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    // A collider is numbered once and keeps its serial when it leaves and joins again, so its
    // place in event and query order stays the same. 0 means not numbered yet.
    if (collider.m_serial == 0) {
        collider.m_serial = m_nextSerial++;
    }
    collider.m_worldIndex = m_colliders.size();
    m_colliders.push_back(&collider);
    Attach(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    Detach(collider);
    const std::size_t index = collider.m_worldIndex;
    // The slot is given up only if it really holds this collider, so removing one that is not in
    // the list disturbs no other entry.
    if (index < m_colliders.size() && m_colliders[index] == &collider) {
        m_colliders[index] = m_colliders.back();
        m_colliders[index]->m_worldIndex = index;
        m_colliders.pop_back();
    }
    collider.m_world = nullptr;
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) const
{
    if (m_bodyByObject.empty()) {
        return nullptr;
    }
    // Starts at the collider's own object and goes up, so the nearest body wins: a wheel with its
    // own body under a car with one belongs to the wheel's.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        if (auto it = m_bodyByObject.find(&t->gameObject()); it != m_bodyByObject.end()) {
            return it->second;
        }
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::KnownOwner(Collider& collider) const
{
    // The owner depends on the bodies and on the parents above the collider; a new parent anywhere above
    // moves the collider's pose version on (the sync reads the pose whenever that moves, which keeps the
    // version current for the next change above).
    Collider::OwnerCache& cache = collider.m_owner;
    const std::uint64_t poseVersion = collider.transform().poseVersion();
    // `known` is a flag of its own because null is a proper answer, that of a collider with no
    // body above it, and is cached as well.
    if (!cache.known || cache.poseVersion != poseVersion || cache.bodiesVersion != m_bodiesVersion) {
        cache.owner = FindOwner(collider);
        cache.poseVersion = poseVersion;
        cache.bodiesVersion = m_bodiesVersion;
        cache.known = true;
    }
    return cache.owner;
}

void PhysicsWorld::RefreshAttachments(GameObject& root)
{
    root.ForEachComponentInChildren<Collider>([this](Collider& collider) {
        // Colliders whose owner stays the same, such as those under a nested body of their own,
        // are passed over, so their fixtures and contacts survive.
        if (collider.m_world == this && collider.isActiveAndEnabled() && FindOwner(collider) != collider.m_attached) {
            Detach(collider);
            Attach(collider);
        }
    });
}

void PhysicsWorld::Attach(Collider& collider)
{
    // Expects a detached collider; one still attached would be listed twice on its body, or lose
    // track of its earlier fixed body.
    if (Rigidbody* owner = FindOwner(collider)) {
        collider.m_attached = owner;
        owner->m_colliders.push_back(&collider);
    } else {
        // With no body above, the collider gets a static one placed at its own pose. Its shapes
        // then sit at offset 0, and a move only has to shift that body.
        const PlanarPose pose = ColliderPose(collider);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(pose.position.x, pose.position.y);
        def.angle = pose.angle;
        collider.m_ownBody = m_detail->box2d.CreateBody(&def);
    }
    BuildFixtures(collider);
}

void PhysicsWorld::Detach(Collider& collider)
{
    // Fixtures go first, as DestroyFixtures finds their body through m_attached or m_ownBody,
    // which are cleared below.
    DestroyFixtures(collider);
    if (Rigidbody* owner = collider.m_attached) {
        auto& list = owner->m_colliders;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        collider.m_attached = nullptr;
        owner->ApplyMass();
    }
    if (collider.m_ownBody) {
        m_detail->box2d.DestroyBody(collider.m_ownBody);
        collider.m_ownBody = nullptr;
    }
}

void PhysicsWorld::BuildFixtures(Collider& collider)
{
    Collider::Built& built = collider.m_built;
    b2Body* body = collider.m_attached ? collider.m_attached->m_body : collider.m_ownBody;
    built.offset = glm::vec2(0.0f);
    built.angle = 0.0f;
    if (collider.m_attached) {
        const PlanarPose own = ColliderPose(collider);
        const PlanarPose frame = PlanarPose::Of(collider.m_attached->transform());
        // Into the body's own frame: with the body at (2, 0) turned by 90 degrees and the collider
        // at (2, 3), the difference (0, 3) turns back to (3, 0).
        built.offset = PlanarPose::Rotate(own.position - frame.position, -frame.angle);
        built.angle = WrapAngle(own.angle - frame.angle);
    }
    const glm::vec3 scale = glm::abs(collider.transform().lossyScale());
    built.shapes.clear();
    collider.GetShapes({scale.x, scale.y}, built.shapes);
    built.isTrigger = collider.isTrigger;
    built.material = collider.material;
    built.layer = LayerIndex(collider.gameObject().layer());

    for (const Collider::Shape& shape : built.shapes) {
        const glm::vec2 at = built.offset + PlanarPose::Rotate(shape.center, built.angle);
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef def;
        if (shape.kind == Collider::Shape::Kind::Circle) {
            circle.m_p.Set(at.x, at.y);
            circle.m_radius = shape.radius;
            def.shape = &circle;
        } else {
            // Box2D rounds polygons with a skin of b2_polygonRadius; shrink the core by it so the surface
            // lies on the collider's true faces.
            const float skin = std::min(b2_polygonRadius, 0.5f * std::min(shape.halfExtents.x, shape.halfExtents.y));
            // Half extents of 0.5 give a core of 0.49 under Box2D's usual skin of 0.01. A bar with
            // a half height of 0.01 gets a skin of 0.005, so its core keeps half the height.
            box.SetAsBox(shape.halfExtents.x - skin, shape.halfExtents.y - skin, b2Vec2(at.x, at.y), built.angle);
            box.m_radius = skin;
            def.shape = &box;
        }
        def.density = 1.0f;
        def.friction = collider.material.friction;
        def.restitution = collider.material.restitution;
        def.restitutionThreshold = m_bounceThreshold;
        def.isSensor = collider.isTrigger;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
        // CreateFixture copies the shape, so the local shapes may end with this pass.
        collider.m_fixtures.push_back(body->CreateFixture(&def));
    }
    if (collider.m_attached) {
        collider.m_attached->ApplyMass();
    }
}

void PhysicsWorld::DestroyFixtures(Collider& collider)
{
    b2Body* body = collider.m_attached ? collider.m_attached->m_body : collider.m_ownBody;
    if (body) {
        for (b2Fixture* fixture : collider.m_fixtures) {
            // Box2D calls EndContact for each touching shape pair, which brings the counts in
            // `touching` down while the collider is still there to be asked for its serial.
            body->DestroyFixture(fixture);
        }
    }
    collider.m_fixtures.clear();
}

// ---- Taking in what code changed ----

void PhysicsWorld::SyncCollider(Collider& collider)
{
    if (KnownOwner(collider) != collider.m_attached) {
        Detach(collider);
        Attach(collider);
        return;
    }
    Collider::Built& built = collider.m_built;
    Collider::PoseCache& cache = collider.m_pose;
    const std::uint64_t ownVersion = collider.transform().poseVersion();
    const std::uint64_t frameVersion = collider.m_attached ? collider.m_attached->transform().poseVersion() : 0;
    // Poses are worked out again only when something they depend on has changed. The centre is
    // compared by value because it is a plain field that moves no version, and the frame because
    // two bodies may share a version number.
    if (!cache.known || cache.ownVersion != ownVersion || cache.frameVersion != frameVersion ||
        cache.frame != collider.m_attached || cache.center != collider.center) {
        const PlanarPose own = ColliderPose(collider);
        cache.position = own.position;
        cache.angle = own.angle;
        cache.offset = glm::vec2(0.0f);
        cache.offsetAngle = 0.0f;
        if (collider.m_attached) {
            const PlanarPose frame = PlanarPose::Of(collider.m_attached->transform());
            cache.offset = PlanarPose::Rotate(own.position - frame.position, -frame.angle);
            cache.offsetAngle = WrapAngle(own.angle - frame.angle);
        }
        cache.scale = glm::abs(glm::vec2(collider.transform().lossyScale()));
        cache.known = true;
        cache.ownVersion = ownVersion;
        cache.frameVersion = frameVersion;
        cache.frame = collider.m_attached;
        cache.center = collider.center;
    }
    const PlanarPose own{cache.position, cache.angle};
    const glm::vec2 offset = cache.offset;
    const float angle = cache.offsetAngle;
    auto& shapes = m_detail->scratch;
    shapes.clear();
    collider.GetShapes(cache.scale, shapes);
    // A body that carries its collider along changes both poses but not the offset between them,
    // so plain motion rebuilds nothing; moving the collider relative to its body does.
    if (!SameShapes(shapes, built.shapes) || !Near(offset, built.offset) || !Near(angle, built.angle) ||
        collider.isTrigger != built.isTrigger || !(collider.material == built.material)) {
        // A new outline or a switched trigger flag: new shapes, so what they overlap begins anew.
        DestroyFixtures(collider);
        BuildFixtures(collider);
    } else if (LayerIndex(collider.gameObject().layer()) != built.layer) {
        // The fixtures can stay, as only the filter's answer changes. The new layer is stored
        // because ShouldCollide reads it from here.
        built.layer = LayerIndex(collider.gameObject().layer());
        for (b2Fixture* fixture : collider.m_fixtures) {
            fixture->Refilter();
        }
    }
    if (b2Body* fixed = collider.m_ownBody) {
        const b2Vec2 p = fixed->GetPosition();
        if (p.x != own.position.x || p.y != own.position.y || fixed->GetAngle() != own.angle) {
            fixed->SetTransform(b2Vec2(own.position.x, own.position.y), own.angle);
        }
    }
}

// Hands code's changes to one Box2D body. With a dt of 0, as SyncTransforms passes, only a
// teleport is taken over; move targets wait for the next step, because a target becomes a velocity
// by dividing by dt.
void PhysicsWorld::SyncBody(Rigidbody& body, float dt)
{
    b2Body* b = body.m_body;
    const PlanarPose pose = PlanarPose::Of(body.transform());
    // No tolerance is needed: the synced pose came from the Transform through this same function,
    // so an untouched Transform gives the same numbers again.
    if (pose.position != body.m_syncedPosition || pose.angle != body.m_syncedAngle) {
        // Code moved the object since the last step: teleport, keeping the velocity.
        b->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
        body.m_syncedPosition = pose.position;
        body.m_syncedAngle = pose.angle;
    }
    if (dt <= 0.0f) {
        return;
    }
    const bool kinematic = b->GetType() == b2_kinematicBody;
    // Last step's kinematic move is over: the body stops unless it is moved again.
    if (kinematic && body.m_movedPosition) {
        b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    if (kinematic && body.m_movedRotation) {
        b->SetAngularVelocity(0.0f);
    }
    // Remembered for the next step, where the checks above stop a kinematic body; WriteBack clears
    // the targets themselves before then.
    body.m_movedPosition = body.m_hasTargetPosition;
    body.m_movedRotation = body.m_hasTargetRotation;
    if (b->GetType() == b2_staticBody) {
        if (body.m_hasTargetPosition || body.m_hasTargetRotation) {
            const b2Vec2 p = body.m_hasTargetPosition ? b2Vec2(body.m_targetPosition.x, body.m_targetPosition.y)
                                                      : b->GetPosition();
            const float a = body.m_hasTargetRotation ? PlanarPose::AngleOf(body.m_targetRotation) : b->GetAngle();
            b->SetTransform(p, a);
            // A fixed body cannot travel: it is placed at the target.
            if (body.m_hasTargetPosition) {
                body.transform().SetPosition(body.m_targetPosition);
            }
            if (body.m_hasTargetRotation) {
                body.transform().SetRotation(body.m_targetRotation);
            }
            // Read back from the Transform so that the next sync does not see this placement as a
            // move by code.
            const PlanarPose placed = PlanarPose::Of(body.transform());
            body.m_syncedPosition = placed.position;
            body.m_syncedAngle = placed.angle;
        }
        body.m_hasTargetPosition = body.m_hasTargetRotation = false;
        body.m_movedPosition = body.m_movedRotation = false;
        return;
    }
    if (body.m_hasTargetPosition) {
        const b2Vec2 target(body.m_targetPosition.x, body.m_targetPosition.y);
        // The speed that covers the gap in just one step: 0.1 units with a dt of 0.02 gives 5
        // units per second.
        const b2Vec2 v = b2Vec2((target.x - b->GetPosition().x) / dt, (target.y - b->GetPosition().y) / dt);
        // Kept so that WriteBack can give a simulated body its own velocity back after the step.
        const b2Vec2 before = b->GetLinearVelocity();
        body.m_velocityBeforeMove = {before.x, before.y};
        b->SetLinearVelocity(v);
    }
    if (body.m_hasTargetRotation) {
        // The short way round: from 170 to -170 degrees is a turn of 20, not of -340.
        const float turn = WrapAngle(PlanarPose::AngleOf(body.m_targetRotation) - b->GetAngle());
        body.m_angularSpeedBeforeMove = b->GetAngularVelocity();
        b->SetAngularVelocity(turn / dt);
    }
}

void PhysicsWorld::SyncTransforms()
{
    // Box2D's world is locked during a step and takes no changes to bodies or fixtures.
    if (m_stepping) {
        return;
    }
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        SyncCollider(*m_colliders[i]);
    }
    for (Rigidbody* body : m_rigidbodies) {
        SyncBody(*body, 0.0f);
    }
}

// ---- The step ----

void PhysicsWorld::FixedStep(float fixedDeltaTime)
{
    if (fixedDeltaTime <= 0.0f) {
        return;
    }
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        SyncCollider(*m_colliders[i]);
    }
    for (Rigidbody* body : m_rigidbodies) {
        SyncBody(*body, fixedDeltaTime);
    }
    m_stepping = true;
    m_detail->box2d.Step(fixedDeltaTime, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    m_stepping = false;
    // After the step and before Dispatch, so callbacks find the Transforms where the step left
    // them. Box2D is unlocked by then, so they may add or remove bodies and colliders.
    WriteBack(fixedDeltaTime);
    Dispatch();
}

void PhysicsWorld::WriteBack(float /*dt*/)
{
    // Parents first, so a body under another moving body is placed last and stays where its body is.
    std::vector<std::pair<int, Rigidbody*>>& moving = m_detail->moving;
    moving.clear();
    bool nested = false;
    for (Rigidbody* body : m_rigidbodies) {
        if (body->m_body->GetType() == b2_staticBody) {
            body->m_hasTargetPosition = body->m_hasTargetRotation = false;
            continue;
        }
        const int depth = Depth(body->transform());
        // With each moving body at the scene root their order has no effect, and the sort is
        // skipped.
        nested = nested || depth > 0;
        moving.emplace_back(depth, body);
    }
    if (nested) {
        // Insertion sort: stable, in place (std::stable_sort takes a buffer every step), and the list
        // is nearly sorted already.
        for (std::size_t i = 1; i < moving.size(); ++i) {
            // Depths 2, 0, 1 become 0, 1, 2. Equal depths are not swapped, as the test is a strict
            // greater-than.
            for (std::size_t j = i; j > 0 && moving[j - 1].first > moving[j].first; --j) {
                std::swap(moving[j - 1], moving[j]);
            }
        }
    }
    for (auto& [depth, body] : moving) {
        b2Body* b = body->m_body;
        Transform& t = body->transform();
        const b2Vec2 p = b->GetPosition();
        const float angle = b->GetAngle();
        const bool kinematic = b->GetType() == b2_kinematicBody;
        bool changed = false;
        // Contacts do not hold back a kinematic body. A simulated one may be stopped on its way,
        // so it takes the place Box2D found for it in the branch below.
        if (body->m_hasTargetPosition && kinematic) {
            // The body ends within rounding of its target; the Transform gets the target exactly.
            t.SetPosition(body->m_targetPosition);
            changed = true;
        } else if (p.x != body->m_syncedPosition.x || p.y != body->m_syncedPosition.y) {
            t.SetPosition({p.x, p.y, t.position().z});
            changed = true;
        }
        if (body->m_hasTargetRotation && kinematic) {
            t.SetRotation(body->m_targetRotation);
            changed = true;
        } else if (angle != body->m_syncedAngle) {
            // Only the difference is added, in front of the present rotation, so a tilt about x or
            // y is kept: a synced angle of 0.1 and a body angle of 0.3 turn the object by 0.2
            // about the world's z axis.
            const float turn = WrapAngle(angle - body->m_syncedAngle);
            t.SetRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)) * t.rotation());
            changed = true;
        }
        if (!kinematic) {
            // A simulated body moved to a target goes on at its own velocity.
            if (body->m_hasTargetPosition) {
                b->SetLinearVelocity(b2Vec2(body->m_velocityBeforeMove.x, body->m_velocityBeforeMove.y));
            }
            if (body->m_hasTargetRotation) {
                b->SetAngularVelocity(body->m_angularSpeedBeforeMove);
            }
            body->m_movedPosition = body->m_movedRotation = false;
        }
        body->m_hasTargetPosition = body->m_hasTargetRotation = false;
        if (changed) {
            // Taken from the Transform and not from Box2D, as the way through parent matrices may
            // round the values. SyncBody would otherwise see that rounding as a move by code and
            // teleport the body.
            const PlanarPose now = PlanarPose::Of(t);
            body->m_syncedPosition = now.position;
            body->m_syncedAngle = now.angle;
        }
    }
}

void PhysicsWorld::Dispatch()
{
    std::vector<Detail::PendingContact>& events = m_detail->dispatching;
    events.clear();
    // The swap leaves `pending` empty for the next step's contacts while these are delivered, and
    // both lists keep their memory.
    events.swap(m_detail->pending);

    for (const Detail::PendingContact& event : events) {
        Collider* first = event.first.get();
        Collider* second = event.second.get();
        // An earlier callback may have destroyed one of the two; then neither side gets the event.
        if (!first || !second) {
            continue;
        }
        ++m_contactEventCount;
        // Seen from `self`: the normal leaves the other's surface towards self; velocities are the
        // other's minus self's.
        const auto deliver = [&](Collider& self, Collider& other, float sign) {
            // Checked at each delivery, since the first side's callbacks may have switched the
            // second side off.
            if (!self.isActiveAndEnabled()) {
                return;
            }
            GameObject& object = self.gameObject();
            Rigidbody* ownBody = self.attachedRigidbody();
            // A collider on a child object also reports to the object its body sits on. This is
            // null when both are the same object, so its components are not called twice.
            GameObject* bodyObject = ownBody && &ownBody->gameObject() != &object ? &ownBody->gameObject() : nullptr;
            if (event.trigger) {
                const auto call = [&](Component& c) { c.OnTriggerEnter(other); };
                CallComponents(object, call);
                if (bodyObject) {
                    CallComponents(*bodyObject, call);
                }
                return;
            }
            Collision collision;
            collision.collider = &other;
            collision.gameObject = &other.gameObject();
            collision.transform = &other.transform();
            collision.rigidbody = other.attachedRigidbody();
            // Stored as second minus first: if second comes in at (-3, 0) on a resting first, then
            // first (sign -1) is told (-3, 0) and second (sign 1) is told (3, 0).
            collision.relativeVelocity = glm::vec3(event.relativeVelocity.x, event.relativeVelocity.y, 0.0f) * -sign;
            const glm::vec3 normal = glm::vec3(event.normal.x, event.normal.y, 0.0f) * sign;
            for (int i = 0; i < event.pointCount; ++i) {
                const auto slot = static_cast<std::size_t>(i);
                collision.AddContact({{event.points[slot].x, event.points[slot].y, 0.0f},
                                      normal,
                                      event.separations[slot],
                                      &self,
                                      &other});
            }
            const auto call = [&](Component& c) { c.OnCollisionEnter(collision); };
            CallComponents(object, call);
            if (bodyObject) {
                CallComponents(*bodyObject, call);
            }
        };
        deliver(*first, *second, -1.0f);
        deliver(*second, *first, 1.0f);
    }
}

// ---- Queries ----

namespace {
// Judges by the collider's present trigger flag and layer rather than by those its fixtures were
// built with.
bool Accepts(const Collider* collider, std::uint32_t layerMask, PhysicsWorld::QueryTriggers triggers)
{
    if (!collider->isActiveAndEnabled()) {
        return false;
    }
    if (collider->isTrigger && triggers == PhysicsWorld::QueryTriggers::Ignore) {
        return false;
    }
    return ((layerMask >> LayerIndex(collider->gameObject().layer())) & 1u) != 0;
}

// Box2D reports fixtures whose bounding boxes, kept with a margin, meet the query box; the shape
// test then decides. A collider with several shapes can be added more than once, and OverlapSphere
// removes the repeats.
struct OverlapQuery final : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider* collider = ColliderOf(fixture);
        if (!Accepts(collider, layerMask, triggers)) {
            return true;
        }
        const b2Shape* shape = fixture->GetShape();
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            if (b2TestOverlap(&circle, 0, shape, child, at, fixture->GetBody()->GetTransform())) {
                found.push_back(collider);
                break;
            }
        }
        return true;
    }

    b2CircleShape circle;
    b2Transform at;
    std::uint32_t layerMask = PhysicsWorld::ALL_LAYERS;
    PhysicsWorld::QueryTriggers triggers = PhysicsWorld::QueryTriggers::Collide;
    std::vector<Collider*> found;
};

struct RayQuery final : b2RayCastCallback {
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider* collider = ColliderOf(fixture);
        if (!Accepts(collider, layerMask, triggers)) {
            // -1 makes Box2D pass over this fixture without shortening the ray.
            return -1.0f;
        }
        // Box2D casts against a polygon's core; its surface is the skin's width nearer.
        float distance = fraction * length;
        // Circles need no correction, as Box2D casts against their full radius.
        const float skin = fixture->GetShape()->GetType() == b2Shape::e_polygon ? fixture->GetShape()->m_radius : 0.0f;
        // The cosine between the ray and the inward normal: 1 head-on, near 0 when grazing. At 0.5
        // a skin of 0.01 measures 0.02 along the ray. At 0.001 or less the division would give a
        // huge step back, so the correction is left out.
        const float facing = -(normal.x * direction.x + normal.y * direction.y);
        if (skin > 0.0f && facing > 1e-3f) {
            // The floor of 0 covers a ray that starts within the skin, whose hit would otherwise
            // lie behind its origin.
            distance = std::max(0.0f, distance - skin / facing);
        }
        (void)point;
        RaycastHit hit;
        hit.point = glm::vec3(origin + direction * distance, 0.0f);
        hit.normal = {normal.x, normal.y, 0.0f};
        hit.distance = distance;
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        // In nearest-only mode, farther hits reported earlier stay in the list, as Box2D reports
        // in no fixed order; CastRay sorts them.
        hits.push_back(hit);
        // The nearest only: clip the ray to this hit. All: go on.
        return all ? 1.0f : fraction;
    }

    glm::vec2 origin{0.0f};
    glm::vec2 direction{0.0f};
    float length = 0.0f;
    bool all = false;
    std::uint32_t layerMask = PhysicsWorld::ALL_LAYERS;
    PhysicsWorld::QueryTriggers triggers = PhysicsWorld::QueryTriggers::Collide;
    std::vector<RaycastHit> hits;
};

bool BySerial(const Collider* a, const Collider* b) { return a->serial() < b->serial(); }

// Equal distances are settled by serial, so the result does not hang on the order of Box2D's
// reports.
bool Nearer(const RaycastHit& a, const RaycastHit& b)
{
    return a.distance != b.distance ? a.distance < b.distance : a.collider->serial() < b.collider->serial();
}

std::vector<RaycastHit> CastRay(b2World& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::uint32_t layerMask, PhysicsWorld::QueryTriggers triggers, bool all)
{
    RayQuery query;
    const glm::vec2 d(direction.x, direction.y);
    const float dLength = std::sqrt(d.x * d.x + d.y * d.y);
    // An infinite maxDistance becomes LONGEST_RAY here, which keeps the end point finite.
    query.length = std::min(maxDistance, LONGEST_RAY);
    // Negated comparisons turn NaN away too. A direction with only a z part has no length in the
    // plane and gives no hits, as Box2D needs a ray of some length.
    if (!(dLength > 0.0f) || !(query.length > 0.0f)) {
        return {};
    }
    query.origin = {origin.x, origin.y};
    query.direction = d / dLength;
    query.all = all;
    query.layerMask = layerMask;
    query.triggers = triggers;
    const glm::vec2 end = query.origin + query.direction * query.length;
    world.RayCast(&query, b2Vec2(query.origin.x, query.origin.y), b2Vec2(end.x, end.y));
    std::sort(query.hits.begin(), query.hits.end(), Nearer);
    // One hit per collider (a capsule has three shapes): its nearest.
    std::vector<RaycastHit> unique;
    // The list is sorted, so the first hit seen of a collider is its nearest and later ones are
    // dropped.
    for (const RaycastHit& hit : query.hits) {
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; })) {
            unique.push_back(hit);
        }
    }
    return unique;
}
} // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers)
{
    // Code may have moved objects since the last step; this brings Box2D up to them before it is
    // asked.
    SyncTransforms();
    OverlapQuery query;
    query.circle.m_radius = std::max(0.0f, radius);
    query.at.Set(b2Vec2(center.x, center.y), 0.0f);
    query.layerMask = layerMask;
    query.triggers = triggers;
    b2AABB box;
    box.lowerBound.Set(center.x - query.circle.m_radius, center.y - query.circle.m_radius);
    box.upperBound.Set(center.x + query.circle.m_radius, center.y + query.circle.m_radius);
    m_detail->box2d.QueryAABB(&query, box);
    std::sort(query.found.begin(), query.found.end(), BySerial);
    // Needs the sort above, since std::unique only drops repeats that are neighbours.
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    return query.found;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers)
{
    SyncTransforms();
    std::vector<RaycastHit> hits = CastRay(m_detail->box2d, origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers)
{
    SyncTransforms();
    return CastRay(m_detail->box2d, origin, direction, maxDistance, layerMask, triggers, true);
}

namespace {
// The nearest solid fixture the segment crosses, kept in place (no list).
struct NearestSolid final : b2RayCastCallback {
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider* collider = ColliderOf(fixture);
        if (collider->isTrigger || !Accepts(collider, layerMask, PhysicsWorld::QueryTriggers::Ignore)) {
            return -1.0f;
        }
        // Each accepted hit clips the ray, so a later report is no farther away and may simply
        // overwrite the earlier one.
        found = collider;
        at = point;
        facing = normal;
        nearest = fraction;
        return fraction;
    }
    std::uint32_t layerMask = PhysicsWorld::ALL_LAYERS;
    Collider* found = nullptr;
    b2Vec2 at{0.0f, 0.0f};
    b2Vec2 facing{0.0f, 1.0f};
    float nearest = 1.0f;
};

// The first solid fixture whose shape holds the point.
struct HoldingSolid final : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider* collider = ColliderOf(fixture);
        if (collider->isTrigger || !Accepts(collider, layerMask, PhysicsWorld::QueryTriggers::Ignore) ||
            !fixture->TestPoint(point)) {
            return true;
        }
        found = collider;
        body = fixture->GetBody();
        // False ends the query: one solid is enough, and which of several overlapping ones is
        // found is up to Box2D.
        return false;
    }
    std::uint32_t layerMask = PhysicsWorld::ALL_LAYERS;
    b2Vec2 point{0.0f, 0.0f};
    Collider* found = nullptr;
    const b2Body* body = nullptr;
};
} // namespace

bool PhysicsWorld::SegmentCastSolid(const glm::vec3& from, const glm::vec3& to, std::uint32_t layerMask,
                                    RaycastHit& hit) const
{
    // Asks two questions in turn: does the path cross a solid, and if not, does its end lie in
    // one. The second is needed because a Box2D ray gives no hit for a shape it starts inside.
    // There is no sync here, so shapes are as the last step or query left them.
    const b2Vec2 a(from.x, from.y);
    const b2Vec2 b(to.x, to.y);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
        return false;
    }
    // Box2D needs a ray of some length; a particle that has not moved goes straight to the point
    // test.
    if ((b - a).LengthSquared() > 0.0f) {
        NearestSolid ray;
        ray.layerMask = layerMask;
        m_detail->box2d.RayCast(&ray, a, b);
        if (ray.found) {
            hit.point = {ray.at.x, ray.at.y, to.z};
            hit.normal = {ray.facing.x, ray.facing.y, 0.0f};
            hit.distance = ray.nearest * (b - a).Length();
            hit.collider = ray.found;
            hit.rigidbody = ray.found->attachedRigidbody();
            return true;
        }
    }
    HoldingSolid holder;
    holder.layerMask = layerMask;
    holder.point = b;
    b2AABB box;
    // QueryAABB takes a box, so the point gets a tiny one, and TestPoint in the callback decides.
    box.lowerBound = b - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = b + b2Vec2(1e-4f, 1e-4f);
    m_detail->box2d.QueryAABB(&holder, box);
    if (!holder.found) {
        return false;
    }
    // Moved over by a body: out through the side facing the point's way in, or up.
    glm::vec3 normal(0.0f, 1.0f, 0.0f);
    const b2Vec2 centre = holder.body->GetPosition();
    // Only the height against the body's position counts: a point level with it or above gets (0,
    // 1), one below gets (0, -1).
    if (b.y < centre.y) {
        normal.y = -1.0f;
    }
    hit.point = to;
    hit.normal = normal;
    // The particle adapter turns this into a fraction of 0, with the segment's end as the hit
    // point.
    hit.distance = 0.0f;
    hit.collider = holder.found;
    hit.rigidbody = holder.found->attachedRigidbody();
    return true;
}

bool PhysicsWorld::ContainsPoint(const GameObject& object, const glm::vec3& point, bool& known) const
{
    // `known` tells two kinds of false apart: without an active collider that has fixtures it
    // stays false and the answer says nothing about the point; once it is true, false means
    // outside.
    known = false;
    const Collider* collider = object.GetComponent<Collider>();
    if (!collider || !collider->isActiveAndEnabled() || collider->m_fixtures.empty()) {
        return false;
    }
    known = true;
    const b2Vec2 p(point.x, point.y);
    for (const b2Fixture* fixture : collider->m_fixtures) {
        if (fixture->TestPoint(p)) {
            return true;
        }
    }
    return false;
}

} // namespace kelvane
