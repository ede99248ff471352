#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/render/Material.h"

namespace kelvane {

class GameObject;
class Scene;

// The main menu's 3D decor: ten bricks flying toward the decor camera, each put back far away (and grown
// in again) once it has passed the camera. Moved here in 3D, without physics. They share one material,
// whose colour alpha the menu's fades animate.
class MainMenuDecor : public Cloneable<MainMenuDecor> {
public:
    static constexpr float Brick_zMin = -16.0f;
    static constexpr float Brick_zMax = 50.0f;
    static constexpr float NewBrickPosRangeX = 10.0f;
    static constexpr float NewBrickPosRangeY = 10.0f;
    static constexpr float NewBrickPosRangeZMin = -15.0f;
    static constexpr float NewBrickPosRangeZMax = 50.0f;
    static constexpr int totalBricksToSpawn = 10;
    // One push of 500 along -z over one physics step on a body of unit mass.
    static constexpr float brickForceZ = -500.0f;
    static constexpr float BrickResetScaleDuration = 1.5f; // seconds of game time
    static constexpr float BrickResetScaleStart = 0.1f;
    static constexpr float BrickResetScaleEnd = 1.0f;
    static constexpr glm::vec4 DEFAULT_BRICK_COLOR{0.0f, 0.38f, 1.0f, 1.0f};

    glm::vec4 brickColor = DEFAULT_BRICK_COLOR;

    Material& brickMaterial() { return *m_material; }
    int brickCount() const { return static_cast<int>(m_bricks.size()); }

    // Spawns the bricks under "Bricks" (once).
    void SpawnBricks();
    void FixedUpdate() override;

    MainMenuDecor();
    MainMenuDecor(const MainMenuDecor& other);

private:
    struct DecorBrick {
        Ref<GameObject> object;
        float velocityZ = 0.0f; // world units per second
        float grownSeconds = BrickResetScaleDuration; // since the last recycle, seconds of game time
    };

    glm::vec3 RandomPosition(float zMin, float zMax);

    std::unique_ptr<Material> m_material;
    std::vector<DecorBrick> m_bricks;
};

} // namespace kelvane
