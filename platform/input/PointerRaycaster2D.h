#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

class BoxCollider2D;
class Camera;
class GameObject;

// Finds the 2D colliders under a screen point as seen by the camera on the same object. Only
// colliders on layers of both `eventMask` and the camera's culling mask are hit.
class PointerRaycaster2D : public Cloneable<PointerRaycaster2D> {
public:
    struct Result {
        GameObject* object = nullptr;
        PointerRaycaster2D* raycaster = nullptr;
        float distance = 0.0f;   // along the ray, world units
        glm::vec3 worldPosition{0.0f};
        float cameraDepth = 0.0f;
        int sortingLayer = 0;    // drawing rank of the object's renderer's sorting layer
        int sortingOrder = 0;
    };

    std::uint32_t eventMask = 0xFFFFFFFFu;

    Camera* eventCamera() const;
    // Appends this raycaster's hits at `screen`, topmost first (sorting layer, order, then nearest).
    void Raycast(glm::vec2 screen, std::vector<Result>& results) const;

    // Topmost first across raycasters: higher camera depth, then sorting layer, order, distance.
    static bool Above(const Result& a, const Result& b);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace kelvane
