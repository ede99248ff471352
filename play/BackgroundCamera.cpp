/*
 * Derives a perspective camera from the main camera's position, size and depth, once, on waking.
 * The main camera gives up the layer and its colour clear only after the checks have passed, so a
 * failed check leaves its settings as they were.
 */
#include "play/BackgroundCamera.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/TagsAndLayers.h"

namespace kelvane {

void BackgroundCamera::Awake()
{
    Camera* camera = gameObject().GetComponent<Camera>();
    Camera* main = Camera::main();
    const int layer = runtime().tagsAndLayers().NameToLayer(LAYER);
    if (!camera || !main || layer < 0) {
        Log::Warning("[BackgroundCamera] Needs its camera, a main camera and the Background layer; the background is not drawn");
        if (camera) {
            camera->SetEnabled(false);
        }
        return;
    }
    const std::uint32_t bit = 1u << static_cast<unsigned>(layer);
    // The same eye as the main camera, widened the same way (the screen controller has adapted it).
    transform().SetPosition(main->transform().position());
    const float distance = std::abs(main->transform().position().z);
    camera->orthographic = false;
    // Half the view height over the distance is the tangent of half the angle: size 5 at distance
    // 10 gives about 53.1 degrees. The floor on the distance keeps the division finite.
    camera->fieldOfView = glm::degrees(2.0f * std::atan(main->orthographicSize / std::max(distance, 0.01f)));
    camera->cullingMask = bit;
    camera->depth = main->depth - 1.0f;
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = main->backgroundColor;
    main->cullingMask &= ~bit;
    main->clearFlags = Camera::ClearFlags::Depth;
}

} // namespace kelvane
