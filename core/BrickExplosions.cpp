/*
 * Turns an explosion into hits on the bricks within its radius, either at once or after a fixed
 * delay, and detonates a group of switches when all of them are pressed down. Both timings end in
 * the same gather-then-hit routine; the delayed one runs as a sequence on the game manager and is
 * counted as pending until its wait is over. Switches are matched by equal configuration and go
 * through the same brick call as blast victims.
 */
#include "core/BrickExplosions.h"

#include <vector>

#include "core/Brick.h"
#include "core/BrickRegistry.h"
#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kelvane {
namespace {

// Nothing plays until the intro has made the run's audio controller.
void Play(GameSound sound)
{
    if (AudioController::IsInstanced()) {
        AudioController::instance()->Play(sound);
    }
}

void EnterPoolsHighSpeedMode()
{
    if (PoolManager::IsInstanced()) {
        PoolManager::instance()->SetHighSpeedMode();
    }
}

} // namespace

void BrickExplosions::AddTask(GameManager& owner, const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    EnterPoolsHighSpeedMode();
    // Raised here on this object but lowered through the manager's own member, so the owner passed
    // in must be the manager that holds this object.
    m_pending += 1;
    owner.StartSequence(Delayed(owner.refAs<GameManager>(), center, radius, explosionHit));
}

void BrickExplosions::AddImmediate(GameManager& owner, const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    EnterPoolsHighSpeedMode();
    Explode(owner, center, radius, explosionHit);
}

// The arguments are taken by value because the sequence outlives the call that started it;
// references to the caller's centre would dangle after the wait.
Sequence BrickExplosions::Delayed(Ref<GameManager> owner, glm::vec3 center, float radius, ExplosionHit explosionHit)
{
    co_await Seconds(GameManager::BRICK_EXPLOSION_DELAY);
    GameManager* manager = owner.get();
    if (!manager) {
        co_return;
    }
    // Lowered before the game-over test, so a blast dropped because the game has ended does not
    // stay counted as pending.
    manager->m_explosions.m_pending -= 1;
    if (!manager->IsGameOver()) {
        Explode(*manager, center, radius, explosionHit);
    }
}

void BrickExplosions::Explode(GameManager& owner, const glm::vec3& center, float radius, ExplosionHit explosionHit)
{
    // Bricks are gathered before any is hit: a destroyed brick leaves the physics world and may set off
    // an immediate explosion of its own.
    std::vector<Ref<Brick>> hit;
    for (Collider* collider : PhysicsWorld::Of(owner.runtime()).OverlapSphere(center, radius)) {
        GameObject& object = collider->gameObject();
        if (!object.CompareTag(Brick::TAG)) {
            continue;
        }
        Brick* brick = object.GetComponent<Brick>();
        if (brick && !brick->IsBeingDestroyed() && !brick->IsImmuneToExplosions()) {
            hit.push_back(brick->refAs<Brick>());
        }
    }
    bool explosiveHit = false;
    for (const Ref<Brick>& ref : hit) {
        Brick* brick = ref.get();
        // An earlier hit in this loop may have set off a nested explosion that already took this
        // brick.
        if (!brick || brick->IsBeingDestroyed()) {
            continue;
        }
        // Read before the hit, while the brick is known to exist; the sound then plays once
        // however many explosive bricks were caught.
        explosiveHit = explosiveHit || brick->IsExplosive();
        brick->OnHitByExplosion(center, explosionHit);
    }
    if (explosiveHit) {
        Play(GameSound::OnBrickExplode);
    }
}

bool BrickExplosions::DetonateSwitch(const BrickRegistry& bricks, const BrickConfiguration& configuration)
{
    std::vector<Ref<Brick>> switches;
    for (const Ref<Brick>& spawned : bricks.spawned()) {
        Brick* brick = spawned.get();
        if (!brick || brick->IsBeingDestroyed() || !brick->GetConfiguration() ||
            !brick->GetConfiguration()->IsEqual(configuration)) {
            continue;
        }
        // One unpressed switch of the group stops everything: with two of three activated, nothing
        // is destroyed. Switches already being destroyed were skipped above and do not hold the
        // others back.
        if (!brick->IsSwitchActivated()) {
            return false;
        }
        switches.push_back(spawned);
    }
    if (switches.empty()) {
        return false;
    }
    // Destroying a switch takes it out of the registry, hence the copy.
    for (const Ref<Brick>& ref : switches) {
        Brick* brick = ref.get();
        if (brick && !brick->IsBeingDestroyed()) {
            brick->OnHitByExplosion(brick->transform().position(), ExplosionHit::ActivatedAllBrickSwitches);
        }
    }
    Play(GameSound::OnDetonateSwitch);
    Play(GameSound::OnBrickExplode);
    if (ScreenController::IsInstanced()) {
        ScreenController::instance()->ShakeCamera();
    }
    m_switchDetonationExecuted = true;
    return true;
}

} // namespace kelvane
