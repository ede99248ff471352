#pragma once
#include <climits>
#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "foundation/MultilanguageString.h"
#include "platform/text/TextGradient.h"

namespace kelvane {

class Ball;
class Brick;
class GameObject;

// The parts of the game the game manager calls into, each behind a narrow interface named after the
// part. The base of every interface does nothing (or gives the plain answer), so it is also the service
// in place while the real part is not plugged in: nothing is ever null. The real parts plug in through
// ServiceSlot<GameManagerLinks::X>::Set; tests plug in recording doubles the same way.
struct GameManagerLinks {
    GameManagerLinks() = delete;

    // The in-level UI controller, its combo display and its menus.
    class UI {
    public:
        virtual ~UI() = default;
        virtual void UpdateAll() {}
        virtual void UpdateLevel(int /*worldId*/, int /*levelId*/) {}
        virtual void UpdateLives() {}
        virtual void UpdateScore() {}
        virtual void UpdateCoins() {}
        virtual void UpdateCombo() {}
        // Ends the combo display without praising a combo that ended in a lost ball.
        virtual void StopActiveCombo() {}
        // A combo number or message is on screen; the level-cleared save waits for it.
        virtual bool isComboVisible() const { return false; }
        virtual void UpdateSpeed() {}
        // The periodic refresh of the speed shown, from the first shot while no ball flies.
        virtual void StartUpdatingSpeed() {}
        virtual void StopUpdatingSpeed() {}
        // A floating score at a destroyed brick.
        virtual void ShowFloatingScore(const Brick& /*brick*/, int /*points*/) {}
        // The floating name of a caught power-up, in its pickup gradient (null: the text's own colour).
        virtual void ShowPowerUpText(const MultilanguageString& /*text*/, glm::vec3 /*position*/,
                                     const std::shared_ptr<TextGradientPreset>& /*gradient*/)
        {
        }
        // Level start: the floating texts' pools, after the ball pool.
        virtual void CreatePools() {}
        virtual void HideHUD() {}
        virtual void ShowLevelClearedMenu(bool /*isHighScore*/, int /*previousHighScore*/) {}
        // The continue menu can offer a continue (coins or an advert).
        virtual bool CanContinue() const { return false; }
        virtual void ShowContinueMenu() {}
        virtual void ShowLevelFailedMenu() {}
    };

    // The ball controller and the balls it keeps.
    class Balls {
    public:
        virtual ~Balls() = default;
        // A lost ball leaves the controller's lists.
        virtual void Remove(Ball* /*ball*/) {}
        virtual bool HasActiveBalls() const { return false; }
        virtual int SpawnedBallCount() const { return 0; }
        virtual bool AnySpawnedFireball() const { return false; }
        virtual bool AnySpawnedEnergyball() const { return false; }
        virtual bool IsEnergyball(const Ball* /*ball*/) const { return false; }
        // A pooled ball started as a new ball held by the paddle, at the paddle's ball spawn position.
        virtual void SpawnBallOnPaddle() {}
        // Level start: the ball pool and the ball's own effect pools.
        virtual void CreatePools() {}
        // Clones: of a moving ball (same velocities, scale, mode and activity time), or of a ball held
        // by the paddle, placed `offsetX` world units along the paddle from the source.
        virtual bool IsAttachedToPaddle(const Ball* /*ball*/) const { return false; }
        virtual float Radius(const Ball* /*ball*/) const { return 0.0f; }
        virtual float PositionX(const Ball* /*ball*/) const { return 0.0f; }
        virtual void CloneMovingBall(Ball* /*source*/) {}
        virtual void CloneAttachedBall(Ball* /*source*/, float /*offsetX*/) {}
        // Level cleared: every ball turns into coins.
        virtual void TurnBallsIntoCoins() {}
    };

    class Paddle {
    public:
        virtual ~Paddle() = default;
        virtual bool HasAttachedBall() const { return false; }
        virtual float CenterX() const { return 0.0f; }
        virtual void RemoveAllPowerUps() {}
        // The game is over: the laser cannons go in.
        virtual void OnGameOver() {}
    };

    // The power-up controller and its timers.
    class PowerUps {
    public:
        virtual ~PowerUps() = default;
        virtual void StopTimers() {}
        virtual void FreezeTimers() {}
        // Level start: the pickup particles and the power-up copies are pooled.
        virtual void CreatePools() {}
        // A destroyed brick's fixed power-up (PowerUp::Type as an integer), or the chance of a random one.
        virtual void Spawn(int /*type*/, const glm::vec3& /*position*/) {}
        virtual void SpawnChance(const glm::vec3& /*position*/, const glm::vec3& /*contactPoint*/) {}
    };

    // Scene flow: the main menu and the reload of the play scene.
    class SceneFlow {
    public:
        virtual ~SceneFlow() = default;
        virtual void LoadDefaultScene() {}
        virtual void ReloadCurrentScene() {}
        // Screen controller, gamepad controller, vibration and localization managers made ready.
        virtual void GetSceneServicesReady() {}
    };
};

} // namespace kelvane
