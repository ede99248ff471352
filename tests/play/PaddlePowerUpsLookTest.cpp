#include <gtest/gtest.h>

#include "OffscreenFieldView.h"
#include "PowerUpField.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "play/PowerUpTimer.h"

namespace kelvane::test {
namespace {

// The paddle's power-up looks drawn by the real renderer offscreen at 1080x1920, 120 pixels per world unit.
class PaddlePowerUpsLook : public OffscreenFieldView<PowerUpField, 1080, 1920> {};

// Three widths in laser look with the cannons out, and three timers part used up, in a row at the top.
TEST_F(PaddlePowerUpsLook, WidthsLaserLookAndTimers)
{
    Wall({0.0f, Y_MIN - 0.5f}, {11.0f, 1.0f});
    const float widths[] = {Paddle::CENTER_WIDTH_MINIMUM, 0.68f, Paddle::CENTER_WIDTH_MAXIMUM};
    const float heights[] = {PADDLE_Y, -3.0f, 0.5f};
    std::vector<Paddle*> paddles{paddle};
    for (int i = 1; i < 3; ++i) {
        GameObject& copy = Instantiate(*run->templates().Get(PlayTemplates::PADDLE), {0.0f, heights[i], 0.0f},
                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        paddles.push_back(copy.GetComponent<Paddle>());
        paddles.back()->staticMode = true;
    }
    // The play's paddle is the first again.
    controller().SetPaddle(paddle);
    Frames(2);
    for (int i = 0; i < 3; ++i) {
        paddles[i]->ApplyWidth(widths[i]);
        paddles[i]->SetLaserAmmo(10);
        paddles[i]->AddPowerUp(Paddle::PowerUps::Laser);
    }
    GameObject& container = *powerUps->timersContainer.get();
    container.transform().SetPosition({-3.6f, 6.6f, -1.2f});
    powerUps->StartTimer(PowerUp::Type::MAGNET_PADDLE, 15.0f);
    powerUps->StartTimer(PowerUp::Type::LASER_PADDLE, 50.0f);
    powerUps->StartTimer(PowerUp::Type::FIRE_BALL, 1.0f);
    powerUps->UpdateAmmoTimer(PowerUp::Type::MAGNET_PADDLE, 5);
    powerUps->UpdateAmmoTimer(PowerUp::Type::LASER_PADDLE, 30);
    powerUps->GetRunningTimer(PowerUp::Type::FIRE_BALL)->Reset(1.0f);
    Frames(60); // the cannons slide out, 0.8 s; the ball rests, so the fireball's fill stays full
    const Image image = surface.Capture();
    ASSERT_TRUE(surface.ok);
    image.WritePng(std::string(KELVANE_BIN_DIR) + "/paddle-power-ups.png");

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(widths[i]);
        const Paddle& p = *paddles[i];
        EXPECT_TRUE(p.laserMode());
        // The cannons stand out of the paddle's top at its ends.
        for (const Paddle::LaserCanon* canon : {&p.leftLaserCanon, &p.rightLaserCanon}) {
            EXPECT_TRUE(canon->container->activeSelf());
            EXPECT_FLOAT_EQ(canon->container->transform().localPosition().y, 0.0f) << "out";
            EXPECT_FLOAT_EQ(canon->barrel->transform().localPosition().y, 0.0f) << "out";
        }
        // The paddle's ends and body are in the laser colours: red caps.
        const glm::vec4 cap = At(image, p.GetPosition().x + p.GetWidth() / 2.0f - 0.2f, p.GetPosition().y);
        EXPECT_GT(cap.r, 0.7f);
        EXPECT_LT(cap.g, 0.45f);
    }
    // The widest paddle shows its centre, light, in the middle.
    const glm::vec4 middle = At(image, 0.0f, heights[2]);
    EXPECT_GT(middle.r + middle.g + middle.b, 2.0f);
    // Three timers from the left, 1.25 apart, each with its fill.
    ASSERT_EQ(powerUps->timers().size(), 3u);
    for (const PowerUpTimer* timer : powerUps->timers()) {
        EXPECT_TRUE(timer->gameObject().activeSelf());
    }
    EXPECT_NEAR(powerUps->GetRunningTimer(PowerUp::Type::MAGNET_PADDLE)->cutoff(), 1.0f - 5.0f / 15.0f, 1e-5f);
}

} // namespace
} // namespace kelvane::test
