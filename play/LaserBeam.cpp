#include "play/LaserBeam.h"

#include "core/Brick.h"
#include "core/GameManager.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "play/PowerUpController.h"

namespace kelvane {

void LaserBeam::Awake()
{
    m_body = gameObject().GetComponent<Rigidbody>();
    if (PowerUpController::IsInstanced()) {
        PowerUpController& controller = *PowerUpController::instance();
        if (controller.laserBeamOffscreenY() == 0.0f && ScreenController::IsInstanced()) {
            controller.SetLaserBeamOffscreenY(ScreenController::instance()->GetScreenBoundaryYMax() + halfHeight);
        }
    }
}

void LaserBeam::OnEnable() { m_spent = false; }

void LaserBeam::FixedUpdate()
{
    if (!m_body) {
        return;
    }
    const float top = PowerUpController::IsInstanced() ? PowerUpController::instance()->laserBeamOffscreenY() : 0.0f;
    if (top != 0.0f && m_body->position().y > top) {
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
    m_spent = true;
    const glm::vec3 brickPosition = other.transform().position();
    float halfBrick = 0.25f;
    if (const BoxCollider* box = dynamic_cast<const BoxCollider*>(&other)) {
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
        gameObject().SetActive(false);
    }
}

} // namespace kelvane
