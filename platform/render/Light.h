#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

// A light of the scene. A directional light shines along its object's forward axis: lit materials take
// the first enabled one, and with none they see a soft light from the upper left, front. A point light
// shines from its object's position on the lit surfaces of the layers in `cullingMask` within `range`,
// fading to nothing there; sprites take it when their material's shader is "LitSprite". Both are worked
// out per vertex.
class Light : public Cloneable<Light> {
public:
    enum class Type : int { Directional = 0, Point = 1 };
    static constexpr int MAX_POINT_LIGHTS = 16; // drawn in a frame; further ones are left out

    Type type = Type::Directional;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    // Directional: added to every lit surface whatever its direction (linear RGB).
    glm::vec3 ambient{0.35f, 0.36f, 0.42f};
    // Point: world units from the light to where it has faded out.
    float range = 10.0f;
    // Point: the layers it lights.
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    bool LightsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0; }
    // Point: how much of its light reaches `distance` (1 at the light, 0 from `range` on), smoothly.
    float Attenuation(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace kelvane
