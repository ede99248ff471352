/*
 * Runs the play field with the real renderer and samples single pixels of the captured frame,
 * first with a ball resting and aiming, then with one in flight. Sample points come mostly from
 * the live objects' positions in world units, and each picture is also written out as a PNG.
 */
#include <gtest/gtest.h>

#include <memory>

#include "OffscreenFieldView.h"
#include "PlayField.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/physics/Rigidbody.h"

namespace kelvane::test {
namespace {

// The play field drawn by the real renderer offscreen, 180 x 320 pixels for the 9 x 16 plane.
class PlayLook : public OffscreenFieldView<PlayField, 180, 320> {
protected:
    Image Draw()
    {
        Image image = surface.Capture();
        EXPECT_TRUE(surface.ok);
        return image;
    }
    static float Brightness(glm::vec4 c) { return (c.r + c.g + c.b) / 3.0f; }
};

TEST_F(PlayLook, PaddleWithCornersGlowingBallAndAimer)
{
    Frames(2);
    WaitForAim();
    Frames(20);
    Ball* ball = FirstBall();
    ASSERT_NE(ball, nullptr);
    const Image image = Draw();
    image.WritePng(std::string(KELVANE_BIN_DIR) + "/play-look.png");

    const glm::vec3 p = paddle->GetPosition();
    const glm::vec4 body = At(image, p.x, p.y);
    EXPECT_GT(Brightness(body), 0.75f) << "the paddle's bar is light";
    const glm::vec4 corner = At(image, p.x + (PlayTemplates::PADDLE_WIDTH - PlayTemplates::PADDLE_HEIGHT) / 2.0f, p.y);
    EXPECT_GT(corner.r, corner.b + 0.2f) << "the corners are coral";
    // The bar reaches half its height below the centre, so 0.62 of it lands just outside, on the
    // rim.
    const glm::vec4 rim = At(image, p.x, p.y - PlayTemplates::PADDLE_HEIGHT * 0.62f);
    EXPECT_LT(Brightness(rim), Brightness(body) - 0.3f) << "a dark rim keeps it apart from any background";

    const glm::vec3 b = ball->GetRigidBody()->position();
    EXPECT_GT(Brightness(At(image, b.x, b.y)), 0.85f) << "a white-hot ball";
    // Two radii from the centre is one radius outside the ball; (-4, 7), above the play area's top
    // at 6.5, serves as background.
    const glm::vec4 halo = At(image, b.x + 2.0f * PlayTemplates::BALL_RADIUS, b.y);
    EXPECT_GT(Brightness(halo), Brightness(At(image, -4.0f, 7.0f)) + 0.05f) << "with a glow around it";

    const glm::vec3 tip = b + ball->aimer->GetDirection() * ball->aimer->swing().length();
    EXPECT_GT(Brightness(At(image, tip.x, tip.y)), 0.6f) << "the aimer's tip";
}

TEST_F(PlayLook, MovingBallLeavesATrail)
{
    Frames(2);
    WaitForAim();
    Touch(PaddleMotion::TouchPhase::Began, 0.0f);
    Frames(1);
    // Press and release each get a frame of their own, so the game sees both; the release sends
    // the aiming ball off.
    Touch(PaddleMotion::TouchPhase::Ended, 0.0f);
    Frames(1);
    Lift();
    Frames(12);
    Ball* ball = FirstBall();
    ASSERT_TRUE(ball->isActive());
    const Image image = Draw();
    image.WritePng(std::string(KELVANE_BIN_DIR) + "/play-look-trail.png");
    const glm::vec3 b = ball->GetRigidBody()->position();
    const glm::vec3 behind = b - glm::normalize(ball->GetRigidBody()->velocity()) * 0.6f;
    EXPECT_GT(Brightness(At(image, behind.x, behind.y)), Brightness(At(image, -4.0f, 7.0f)) + 0.05f)
        << "the ribbon shows behind the ball";
}

} // namespace
} // namespace kelvane::test
