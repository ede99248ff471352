/*
 * Passes the game manager's power-up calls and the paddle's magnet catches on to the play scene's
 * controller. The controller is looked up anew on each call and never kept, and a call that finds
 * none does nothing, so the links hold no state of their own.
 */
#include "play/PowerUpLinks.h"

#include "foundation/ServiceSlot.h"
#include "play/PowerUpController.h"

namespace kelvane {
namespace {
// The play scene makes the controller; the accessor finds it there.
PowerUpController* Controller() { return PowerUpController::instance(); }
} // namespace

void PowerUpLinks::PowerUps::StopTimers()
{
    if (PowerUpController* controller = Controller()) {
        controller->StopTimers();
    }
}

void PowerUpLinks::PowerUps::FreezeTimers()
{
    if (PowerUpController* controller = Controller()) {
        controller->FreezeTimers();
    }
}

void PowerUpLinks::PowerUps::CreatePools()
{
    if (PowerUpController* controller = Controller()) {
        controller->CreatePools();
    }
}

void PowerUpLinks::PowerUps::Spawn(int type, const glm::vec3& position)
{
    if (PowerUpController* controller = Controller()) {
        // The number must be a PowerUp::Type value. This call carries no contact point, so the
        // spawn position stands in for it, and the controller's answer whether an item fell is
        // dropped.
        controller->Spawn(static_cast<PowerUp::Type>(type), position, position);
    }
}

void PowerUpLinks::PowerUps::SpawnChance(const glm::vec3& position, const glm::vec3& contactPoint)
{
    if (PowerUpController* controller = Controller()) {
        controller->SpawnChance(position, contactPoint);
    }
}

void PowerUpLinks::Paddle::OnMagnetCatch(int usesLeft)
{
    if (PowerUpController* controller = Controller()) {
        controller->UpdateAmmoTimer(PowerUp::Type::MAGNET_PADDLE, usesLeft);
    }
}

void PowerUpLinks::Plug()
{
    ServiceSlot<GameManagerLinks::PowerUps>::Set(std::make_shared<PowerUps>());
    ServiceSlot<PaddleServices>::Set(std::make_shared<Paddle>());
}

} // namespace kelvane
