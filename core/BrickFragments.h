#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/objects/Component.h"
#include "platform/render/Material.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class MeshRenderer;
class Transform;

// The pieces a 3D brick shatters into. They fly from the contact point, tumble and fall, then fade and
// go back to their pool. Pure decoration: the pieces are moved here, in 3D, and never collide.
class BrickFragments : public Cloneable<BrickFragments> {
public:
    static constexpr float FADEOUT_START = 0.75f;    // seconds of game time after the explosion
    static constexpr float FADEOUT_DURATION = 0.25f; // seconds of game time
    static constexpr float FADEOUT_ALPHA_START = 0.95f;
    static constexpr float FADEOUT_ALPHA_END = 0.2f;
    // A piece's speed per unit of push (world units per second).
    static constexpr float SPEED_PER_PUSH = 1.5f;
    // Spin per unit of push and world unit of lever arm (degrees per second).
    static constexpr float SPIN_PER_PUSH = 120.0f;
    static constexpr float GRAVITY = -14.0f; // world units per second squared

    // How hard the pieces fly for a ball at `speedRatio` times its start speed.
    static float PushFor(float speedRatio) { return (speedRatio - 1.0f) * 2.0f + 4.0f; }

    void Awake() override;
    void Update() override;

    // Shows the pieces in the brick's shared colour material.
    void Configure(const Material& brickMaterial);
    void Explode(const glm::vec3& contactPoint, float push);
    // Pieces at rest (the pool resets them to their places).
    void Stop();

    // What the pieces are drawn with: the brick's shared material, then the private copy while fading.
    const Material* shownMaterial() const { return m_fading ? &m_privateMaterial : m_sharedMaterial; }
    const std::vector<Transform*>& pieces() const { return m_pieces; }
    const std::vector<MeshRenderer*>& renderers() const { return m_renderers; }
    bool isFlying() const { return m_flying; }

private:
    Sequence FadeOut();
    void Show(const Material* material);

    struct Motion {
        glm::vec3 velocity{0.0f};     // world units per second
        glm::vec3 spin{0.0f};         // degrees per second about the piece's axes
    };
    std::vector<Transform*> m_pieces;
    std::vector<Motion> m_motion;
    std::vector<MeshRenderer*> m_renderers;
    const Material* m_sharedMaterial = nullptr;
    Material m_privateMaterial;
    bool m_flying = false;
    bool m_fading = false;
    bool m_faded = false;
};

} // namespace kelvane
