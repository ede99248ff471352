/*
 * Moves a beam at a set velocity until it hits a brick or passes the top of the screen, then hands
 * it back to the pool. Awake looks up the body, OnEnable readies the beam for each use, and
 * FixedUpdate and OnTriggerEnter can each end its flight. The height at which it ends is kept in
 * PowerUpController, shared by the beams.
 */
#include "play/LaserBeam.h"

#include "core/Brick.h"
#include "core/GameManager.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "play/BallController.h"
#include "play/PowerUpController.h"

namespace kelvane {

void LaserBeam::Awake() { m_body = gameObject().GetComponent<Rigidbody>(); }

float LaserBeam::OffscreenY() const
{
    if (!PowerUpController::IsInstanced()) {
        return 0.0f;
    }
    PowerUpController& controller = *PowerUpController::instance();
    // Zero means not worked out yet, so the value is computed once and then reused.
    if (controller.laserBeamOffscreenY() == 0.0f) {
        // The top of the screen; a scene without a screen controller has at least the field's top.
        const float top = ScreenController::IsInstanced() ? ScreenController::instance()->GetScreenBoundaryYMax()
                          : BallController::IsInstanced() ? BallController::instance()->playArea().yTop
                                                          : 0.0f;
        controller.SetLaserBeamOffscreenY(top + halfHeight);
    }
    return controller.laserBeamOffscreenY();
}

void LaserBeam::OnEnable() { m_spent = false; }

void LaserBeam::FixedUpdate()
{
    if (!m_body) {
        return;
    }
    if (m_body->position().y > OffscreenY()) {
        ReturnToPool();
        return;
    }
    m_body->SetVelocity(VELOCITY);
}

void LaserBeam::OnTriggerEnter(Collider& other)
{
    if (m_spent || !other.gameObject().CompareTag("Brick")) {
        return;
    }
    if (GameManager::IsInstanced() && GameManager::instance()->IsGameOver()) {
        return;
    }
    Brick* brick = other.gameObject().GetComponent<Brick>();
    if (!brick) {
        return;
    }
    // Set before the brick is told, so a beam overlapping two bricks hits just one of them.
    m_spent = true;
    const glm::vec3 brickPosition = other.transform().position();
    float halfBrick = 0.25f;
    if (const BoxCollider* box = dynamic_cast<const BoxCollider*>(&other)) {
        // Half the height in world units: size 1 at scale 0.6 gives 0.3. Other collider shapes
        // keep 0.25.
        halfBrick = box->size.y * other.transform().lossyScale().y / 2.0f;
    }
    const glm::vec3 contact(transform().position().x, brickPosition.y - halfBrick, brickPosition.z);
    brick->OnHit(static_cast<Ball*>(nullptr), contact, true);
    ReturnToPool();
}

void LaserBeam::ReturnToPool()
{
    if (PoolManager::IsInstanced()) {
        PoolManager::instance()->ReturnInstance(gameObject());
    } else {
        // Without a pool the beam is just switched off.
        gameObject().SetActive(false);
    }
}

} // namespace kelvane
