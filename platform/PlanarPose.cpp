/*
 * Reduces a 3D transform to its x, y and the angle AngleOf takes from its rotation.
 */
#include "platform/PlanarPose.h"

#include "platform/Transform.h"

namespace kelvane {

PlanarPose PlanarPose::Of(const Transform& transform)
{
    const glm::vec3 p = transform.position();
    return {{p.x, p.y}, AngleOf(transform.rotation())};
}

} // namespace kelvane
