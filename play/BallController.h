#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"
#include "play/Ball.h"
#include "play/BallSpeed.h"

namespace kelvane {

class Paddle;

// What all balls share, one instance per play scene: the common speed and its growth, the power-up
// speed changes, the lists of spawned and moving balls, cloning, animated scale changes of all balls,
// their mode, and turning them into coins when the level is cleared.
class BallController : public Singleton<BallController> {
public:
    static constexpr int SPEED_RATE_MIN = BallSpeed::SPEED_RATE_MIN;
    static constexpr int SPEED_RATE_MAX = BallSpeed::SPEED_RATE_MAX;
    static constexpr int MAX_BALLS = 12;
    static constexpr float SCALE_INCREASE_DURATION_MULTIPLIER = 0.5f; // seconds per unit of scale
    static constexpr float SCALE_DECREASE_DURATION_MULTIPLIER = 1.0f; // seconds per unit of scale
    static constexpr float SCALE_CHANGE_MINIMUM = 0.02f;
    // World units between the screen's top and the top line of the ball area, the HUD's room.

    // The field balls play in (world units): the screen's sides and bottom, and the top line of the
    // ball area. Set by the level layout before the first ball starts.
    struct PlayArea {
        float xMin = -4.5f;
        float xMax = 4.5f;
        float yMin = -8.0f;
        float yTop = 6.0f;
    };

    // Turns a ball into a burst of coins where it was when the level is cleared; plugged in by the coins
    // (ServiceSlot<BallController::CoinBursts>), doing nothing until then.
    class CoinBursts {
    public:
        virtual ~CoinBursts() = default;
        virtual void BurstFromBall(glm::vec3 /*position*/) {}
    };

    BallController();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

    // ---- speed ----
    float speed() const { return m_speed.speed(); }
    float startSpeed() const { return m_speed.startSpeed(); }
    float maxSpeed() const { return m_speed.maxSpeed(); }
    float GetDifficultyMultiplier() const { return m_speed.difficultyMultiplier(); }
    float GetSpeedChange() const { return m_speed.SpeedChange(); }
    float GetInverseSpeedChange() const { return m_speed.InverseSpeedChange(); }
    float GetInverseSpeedChangeForNormalDifficulty() const { return m_speed.InverseSpeedChangeForNormalDifficulty(); }
    bool isHighSpeed() const { return m_speed.IsHighSpeed(); }
    int GetSpeedRate() const { return m_speed.Rate(); }
    bool CanGainSpeed() const { return GetSpeedRate() < SPEED_RATE_MAX; }
    bool CanLoseSpeed() const { return GetSpeedRate() > SPEED_RATE_MIN; }
    void SetSpeedAccelerationMultiplier(float value);
    bool SetMaximumSpeed();
    bool SetMinimumSpeed();
    void SetSpeed(float value) { m_speed.SetSpeed(value); }
    const BallSpeed& speedModel() const { return m_speed; }

    // ---- balls ----
    int GetSpawnedBalls() const { return static_cast<int>(m_spawnedBalls.size()); }
    int GetActiveBalls() const { return static_cast<int>(m_activeBalls.size()); }
    bool HasActiveBalls() const { return !m_activeBalls.empty(); }
    const std::vector<Ball*>& spawnedBalls() const { return m_spawnedBalls; }
    const std::vector<Ball*>& activeBalls() const { return m_activeBalls; }
    void OnSpawnBall(Ball* ball);
    void OnDespawnBall(Ball* ball);
    void OnShootBall(Ball* ball, bool caughtByMagneticPaddle);
    void AddClonedActiveBall(Ball* ball);
    void OnMagnetPaddleCatchBall(Ball* ball) { Remove(ball, false); }
    void Remove(Ball* ball, bool ballLost);

    // ---- power-ups ----
    void CloneBalls(int clones);
    void ScaleSpawnedBalls(float toScale);
    bool SetSpawnedBallsMode(Ball::ModeType modeType);
    bool HasGiantBall() const;
    bool HasTinyBall() const;
    bool HasFireball() const;
    bool HasEnergyball() const;
    void OnBallCloned(Ball* source, Ball* clone);
    void TurnBallsToCoins();
    void FreezeBalls();
    bool IsScaling() const;

    // ---- the field and the paddle ----
    const PlayArea& playArea() const { return m_playArea; }
    void SetPlayArea(const PlayArea& area) { m_playArea = area; }
    // The paddle registers itself while enabled.
    Paddle* paddle() const { return m_paddle.get(); }
    void SetPaddle(Paddle* paddle);
    // The ball template new balls are copied from (pooled).
    Ref<GameObject> ballTemplate;

private:
    void ApplyDifficulty();
    void OnDifficultyChange() { ApplyDifficulty(); }
    void Add(Ball* ball);
    void StopScaling();
    static Sequence ScaleSequence(Ref<BallController> self, float from, float to, float duration);

    BallSpeed m_speed;
    PlayArea m_playArea;
    Ref<Paddle> m_paddle;
    std::vector<Ball*> m_spawnedBalls; // started and not yet back in the pool, in start order
    std::vector<Ball*> m_activeBalls;  // moving
    std::vector<Ball*> m_scaleList;    // resized by the running scale sequence
    SequenceHandle m_scaleSequence;
};

} // namespace kelvane
