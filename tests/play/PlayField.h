#pragma once
#include <memory>

#include "core/GameManager.h"
#include "foundation/PoolManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/objects/Scene.h"
#include "play/Aimer.h"
#include "play/Ball.h"
#include "play/BallController.h"
#include "play/BallLinks.h"
#include "play/Paddle.h"
#include "play/PaddleInput.h"
#include "play/PlayTemplates.h"
#include "RunFixture.h"

namespace kelvane::test {

// A touch screen the test puts its finger on.
class TestFinger : public PaddleInput {
public:
    bool IsMobile() const override { return true; }
    std::optional<Touch> FirstTouch() const override { return touch; }
    std::optional<Touch> touch;
};

// A 9 x 16 field with its three walls, the paddle near the bottom and the game manager's ball seams
// plugged in; no bricks unless a test adds them.
class PlayField : public RunFixture {
protected:
    PlayField() = default;
    // A field whose run reads its resources from `options` (the game's data folder, say).
    explicit PlayField(Runtime::Options options) : RunFixture(std::move(options)) {}

    static constexpr float X_MIN = -4.5f;
    static constexpr float X_MAX = 4.5f;
    static constexpr float Y_MIN = -8.0f;
    static constexpr float Y_TOP = 6.5f;
    static constexpr float PADDLE_Y = -6.2f;

    void SetUp() override
    {
        run->tagsAndLayers().AddTag("Ball");
        run->tagsAndLayers().AddTag("Brick");
        run->tagsAndLayers().AddTag("Paddle");
        run->tagsAndLayers().AddTag("Boundary Wall");
        PhysicsWorld::Of(*run).SetGravity(glm::vec3(0.0f));
        BallLinks::Plug();
        PlayTemplates::Register(run->templates());
        PaddleInput::Set(*run, finger);
        BallController& controller = *BallController::instance();
        controller.SetPlayArea({X_MIN, X_MAX, Y_MIN, Y_TOP});
        controller.ballTemplate = run->templates().Get(PlayTemplates::BALL)->ref();
        Wall({X_MIN - 0.5f, 0.0f}, {1.0f, 20.0f});
        Wall({X_MAX + 0.5f, 0.0f}, {1.0f, 20.0f});
        Wall({0.0f, Y_TOP + 0.5f}, {11.0f, 1.0f});
        GameObject& paddleObject =
            Instantiate(*run->templates().Get(PlayTemplates::PADDLE), {0.0f, PADDLE_Y, 0.0f}, glm::quat(1, 0, 0, 0));
        paddle = paddleObject.GetComponent<Paddle>();
        GameManager::instance()->paddleTouchAreaMinimumPosY = Y_TOP - 1.0f;
    }

    void Wall(glm::vec2 at, glm::vec2 size)
    {
        GameObject& wall = Make("Wall");
        wall.SetTag("Boundary Wall");
        wall.transform().SetPosition({at.x, at.y, 0.0f});
        wall.transform().SetLocalScale({size.x, size.y, 1.0f});
        BoxCollider& box = wall.AddComponent<BoxCollider>();
        box.material = PhysicsMaterial{0.0f, 1.0f};
    }

    BallController& controller() { return *BallController::instance(); }
    Ball* FirstBall() { return controller().spawnedBalls().empty() ? nullptr : controller().spawnedBalls().front(); }
    void Touch(PaddleMotion::TouchPhase phase, float x) { finger->touch = PaddleInput::Touch{phase, {x, PADDLE_Y - 0.5f}}; }
    void Lift() { finger->touch.reset(); }
    // Frames until a resting ball aims with its pointer fully out.
    void WaitForAim()
    {
        for (int i = 0; i < 240 && !(FirstBall() && FirstBall()->isAiming() && FirstBall()->aimer->swing().canRotate()); ++i) {
            Frames(1);
        }
    }

    std::shared_ptr<TestFinger> finger = std::make_shared<TestFinger>();
    Paddle* paddle = nullptr;
};

} // namespace kelvane::test
