/*
 * Converts points between world space, viewport fractions and screen pixels, and builds the
 * matrices a renderer needs for the same view. The pixel rect is the viewport rect scaled by the
 * target's size, and the aspect comes from it, so projection and point conversions agree on the
 * picture's shape. Screen conversions go through viewport coordinates, with z carrying the depth
 * unchanged. Enabling a camera puts it in the run's RenderRegistry, where main() looks for it.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/objects/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Screen.h"

namespace kelvane {

Camera* Camera::main()
{
    Runtime* run = Runtime::CurrentOrNull();
    if (!run) {
        return nullptr;
    }
    // With several tagged cameras, the registry's order decides which one wins.
    for (Camera* camera : RenderRegistry::Of(*run).cameras()) {
        if (camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

glm::vec2 Camera::targetSize() const
{
    if (targetTexture) {
        return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

glm::vec4 Camera::pixelRect() const
{
    const glm::vec2 size = targetSize();
    // On an 800 x 600 target, rect (0.5, 0, 0.5, 1) gives (400, 0, 400, 600).
    return {rect.x * size.x, rect.y * size.y, rect.z * size.x, rect.w * size.y};
}

float Camera::aspect() const
{
    const glm::vec4 r = pixelRect();
    // A rect without height falls back to a square shape instead of dividing by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const
{
    const float a = aspect();
    if (orthographic) {
        // The size is half the height, so size 5 at aspect 2 spans -10..10 across and -5..5 up.
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, nearClipPlane,
                          farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const
{
    // The object looks down +z; eye space looks down -z, so flip z after undoing the camera's pose.
    const Transform& t = transform();
    // The object's scale is left out, so scaling it does not stretch the view.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const
{
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    const float d = viewport.z;
    float halfHeight = orthographicSize;
    if (!orthographic) {
        // In perspective the visible half height grows with depth: 60 degrees at depth 10 gives 10
        // * tan(30) = about 5.77.
        halfHeight = d * std::tan(glm::radians(fieldOfView) * 0.5f);
    }
    const glm::vec3 local(nx * halfHeight * aspect(), ny * halfHeight, d);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float halfHeight = orthographicSize;
    if (!orthographic) {
        // Behind the camera this turns negative and mirrors x and y; the negative z returned tells
        // callers so.
        halfHeight = local.z * std::tan(glm::radians(fieldOfView) * 0.5f);
    }
    // A perspective point level with the camera has no projection, so it maps to the centre rather
    // than dividing by zero.
    if (std::abs(halfHeight) < 1e-12f) {
        return {0.5f, 0.5f, local.z};
    }
    const float nx = local.x / (halfHeight * aspect());
    const float ny = local.y / halfHeight;
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const
{
    const glm::vec4 r = pixelRect();
    // A rect starting at x 400 and 400 wide maps screen x 600 to 0.5; a side of zero length maps
    // to 0.
    return {r.z > 0.0f ? (screen.x - r.x) / r.z : 0.0f, r.w > 0.0f ? (screen.y - r.y) / r.w : 0.0f, screen.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const
{
    Ray ray;
    if (orthographic) {
        // Orthographic rays are parallel, so the viewport point moves the origin over the near
        // plane, not the direction.
        ray.origin = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
        ray.direction = transform().forward();
    } else {
        ray.origin = transform().position();
        // Any positive depth would give the same direction; 1 is enough to aim through the
        // viewport point.
        ray.direction = glm::normalize(ViewportToWorldPoint(glm::vec3(viewport, 1.0f)) - ray.origin);
        // Needs the direction set above. The near distance is measured along the ray, so
        // off-centre rays start at a slightly smaller depth.
        ray.origin = ray.GetPoint(nearClipPlane);
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    // The 0 is only a filler for z, which the conversion to vec2 drops again.
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

void Camera::OnEnable() { RenderRegistry::Of(runtime()).Add(*this); }
void Camera::OnDisable() { RenderRegistry::Of(runtime()).Remove(*this); }

} // namespace kelvane
