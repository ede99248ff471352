/*
 * Spawns a fixed set of bricks under one container, flies them along -z and sends each one back to
 * the far end once it has passed the near limit. SpawnBricks fills the list that FixedUpdate
 * walks, so nothing moves until it has been called. Bricks are reused rather than created anew
 * while the menu runs. They share one mesh and the component's own material, so a change to that
 * material shows on all of them at once.
 */
#include "ui/MainMenuDecor.h"

#include <algorithm>
#include <string>

#include "platform/objects/GameObject.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace kelvane {
namespace {
constexpr glm::vec3 BRICK_SIZE{1.0f, 0.5f, 0.5f};
constexpr float BRICK_BEVEL = 0.08f;
constexpr float BRICK_SCALE = 1.6f; // the decor bricks are bigger than the play field's
} // namespace

MainMenuDecor::MainMenuDecor() : m_material(std::make_unique<Material>())
{
    m_material->shader = "Lit";
    m_material->color = brickColor;
    m_material->SetFloat("_Glossiness", 0.55f);
    m_material->transparent = true; // the menus' fades take the bricks out and back
}

// The copy gets a material of its own, so fading it leaves the source alone. The brick list is not
// copied: the new component starts with none and can spawn its own.
MainMenuDecor::MainMenuDecor(const MainMenuDecor& other)
    : Cloneable(other), brickColor(other.brickColor), m_material(std::make_unique<Material>(*other.m_material))
{
}

glm::vec3 MainMenuDecor::RandomPosition(float zMin, float zMax)
{
    // Drawn in this order: x, then y, then z.
    const float x = random().Range(-NewBrickPosRangeX, NewBrickPosRangeX);
    const float y = random().Range(-NewBrickPosRangeY, NewBrickPosRangeY);
    const float z = random().Range(zMin, zMax);
    return {x, y, z};
}

void MainMenuDecor::SpawnBricks()
{
    if (!m_bricks.empty()) {
        return;
    }
    m_material->color = brickColor;
    Scene& scene = *gameObject().scene();
    GameObject& container = scene.CreateObject("Bricks", &transform());
    container.SetLayer(gameObject().layer());
    const std::shared_ptr<Mesh> mesh = Mesh::BeveledBox(BRICK_SIZE * BRICK_SCALE, BRICK_BEVEL * BRICK_SCALE);
    // The push becomes a constant speed: with a physics step of 0.02 s, -500 * 0.02 gives -10
    // units per second.
    const float velocityZ = brickForceZ * static_cast<float>(time().fixedDeltaTime());
    for (int i = 0; i < totalBricksToSpawn; ++i) {
        GameObject& brick = scene.CreateObject("Brick " + std::to_string(i), &container.transform());
        brick.SetLayer(gameObject().layer());
        brick.transform().SetPosition(RandomPosition(NewBrickPosRangeZMin, NewBrickPosRangeZMax));
        MeshRenderer& renderer = brick.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.SetSharedMaterial(m_material.get());
        m_bricks.push_back({brick.ref(), velocityZ});
    }
}

void MainMenuDecor::FixedUpdate()
{
    const float step = time().deltaTime();
    for (DecorBrick& brick : m_bricks) {
        GameObject* object = brick.object.get();
        if (!object) {
            continue;
        }
        glm::vec3 position = object->transform().position();
        position.z += brick.velocityZ * step;
        if (position.z < Brick_zMin) {
            position = RandomPosition(Brick_zMax, Brick_zMax);
            brick.grownSeconds = 0.0f;
        }
        object->transform().SetPosition(position);
        // Spawned bricks start with grownSeconds at the full duration and skip this; a recycled
        // one restarts at zero. Halfway, at 0.75 s, its scale is 0.1 + 0.9 * 0.5 = 0.55.
        if (brick.grownSeconds < BrickResetScaleDuration) {
            brick.grownSeconds = std::min(brick.grownSeconds + step, BrickResetScaleDuration);
            const float t = brick.grownSeconds / BrickResetScaleDuration;
            object->transform().SetLocalScale(
                glm::vec3(BrickResetScaleStart + (BrickResetScaleEnd - BrickResetScaleStart) * t));
        }
    }
}

} // namespace kelvane
