/*
 * Reduces a Transform to its x/y position and its planar angle, dropping z.
 */
#include "platform/physics/PlanarPose.h"

#include "platform/objects/Transform.h"

namespace kelvane {

PlanarPose PlanarPose::Of(const Transform& transform)
{
    const glm::vec3 p = transform.position();
    return {{p.x, p.y}, AngleOf(transform.rotation())};
}

} // namespace kelvane
