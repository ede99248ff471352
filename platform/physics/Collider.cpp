/*
 * Registers a collider with the physics world when it is enabled, removes it when disabled or
 * destroyed, and computes its bounds from the transform alone. For the bounds it refreshes a
 * cached placement if the pose or centre changed, asks the subclass for its outline at that scale,
 * and encloses the turned shapes in one axis-aligned box.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlanarPose.h"

namespace kelvane {

// Only the settings are copied. World, serial, fixtures and caches start at their defaults, so the
// copy shares no physics body with the original.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center), material(other.material)
{
}

Collider::~Collider()
{
    if (m_world) {
        m_world->RemoveCollider(*this);
    }
}

void Collider::OnEnable()
{
    m_world = &PhysicsWorld::Of(runtime());
    m_world->AddCollider(*this);
}

void Collider::OnDisable()
{
    if (m_world) {
        m_world->RemoveCollider(*this);
    }
}

Bounds Collider::bounds() const
{
    const Transform& t = transform();
    PlacementCache& cache = m_placement;
    // Sizes and radii need no place in this check, because GetShapes runs again on each call.
    if (!cache.known || cache.version != t.poseVersion() || cache.center != center) {
        cache.origin = t.TransformPoint(center);
        cache.angle = PlanarPose::AngleOf(t.rotation());
        cache.scale = glm::abs(t.lossyScale());
        cache.cos = std::cos(cache.angle);
        cache.sin = std::sin(cache.angle);
        cache.version = t.poseVersion();
        cache.center = center;
        cache.known = true;
    }
    const glm::vec3 origin = cache.origin;
    const glm::vec3 scale = cache.scale;
    Shapes shapes;
    GetShapes({scale.x, scale.y}, shapes);

    const float c = std::abs(cache.cos);
    const float s = std::abs(cache.sin);
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    bool any = false;
    for (const Shape& shape : shapes) {
        // The shape's centre turned by the angle (PlanarPose::Rotate with the kept cosine and sine).
        const glm::vec2 turned{cache.cos * shape.center.x - cache.sin * shape.center.y,
                               cache.sin * shape.center.x + cache.cos * shape.center.y};
        const glm::vec2 at = glm::vec2(origin) + turned;
        // A turned box needs the absolute cosine and sine: half sizes 2 by 1 turned 90 degrees
        // become 1 by 2. A circle reaches equally far at any angle.
        const glm::vec2 half = shape.kind == Shape::Kind::Circle
                                   ? glm::vec2(shape.radius)
                                   : glm::vec2(c * shape.halfExtents.x + s * shape.halfExtents.y,
                                               s * shape.halfExtents.x + c * shape.halfExtents.y);
        // The first shape sets the limits outright; merging it with the zero start values would
        // stretch the box to the world origin.
        low = any ? glm::min(low, at - half) : at - half;
        high = any ? glm::max(high, at + half) : at + half;
        any = true;
    }
    if (!any) {
        return {origin, glm::vec3(0.0f)};
    }
    const glm::vec2 mid = (low + high) * 0.5f;
    const glm::vec2 ext = (high - low) * 0.5f;
    return {{mid.x, mid.y, origin.z}, {ext.x, ext.y, HalfDepth(scale)}};
}

glm::vec3 Collider::ClosestPointOnBounds(const glm::vec3& point) const { return bounds().ClosestPoint(point); }

} // namespace kelvane
