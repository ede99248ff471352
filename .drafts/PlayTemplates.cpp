/*
 * Builds the ball and the paddle from code and registers each builder in the template library. A
 * builder receives an empty root object, adds body, collider and play component, then creates
 * child objects and stores references to them in the component's fields. Sizes derive from the
 * shared radius, width and height constants, so that collider and look agree.
 */
#include "play/PlayTemplates.h"

#include "platform/CapsuleCollider.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/TemplateLibrary.h"
#include "play/Aimer.h"
#include "play/Ball.h"
#include "play/Paddle.h"
#include "play/TrailMesh.h"

namespace kelvane {
namespace {

// FindLayer reports an unknown name as a negative number; the fallback then keeps the object on a
// valid layer when the project defines no such name.
int LayerOr(const char* name, int fallback)
{
    const int layer = Runtime::Current().tagsAndLayers().FindLayer(name);
    return layer >= 0 ? layer : fallback;
}

// The child is created in the parent's own scene, so the parent must already belong to one.
GameObject& Child(GameObject& parent, const char* name)
{
    return parent.scene()->CreateObject(name, &parent.transform());
}

} // namespace

void PlayTemplates::Register(TemplateLibrary& templates)
{
    // A template registered earlier under the same name wins, so calling Register twice is
    // harmless and a caller can put its own ball or paddle in first.
    if (!templates.IsRegistered(BALL)) {
        templates.Register(BALL, BuildBall);
    }
    if (!templates.IsRegistered(PADDLE)) {
        templates.Register(PADDLE, BuildPaddle);
    }
}

void PlayTemplates::BuildBall(GameObject& root)
{
    root.SetTag(Ball::TAG);
    root.SetLayer(LayerOr("Balls", 0));

    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetBodyType(Rigidbody::BodyType::Kinematic);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);
    body.SetContinuous(true);
    body.SetLinearDamping(0.0f);
    SphereCollider& collider = root.AddComponent<SphereCollider>();
    collider.radius = BALL_RADIUS;
    collider.material = PhysicsMaterial{0.0f, 1.0f};

    Ball& ball = root.AddComponent<Ball>();
    GameObject& look = Child(root, "Renderer");
    // Layers are set per object here, so the child gets the root's layer explicitly.
    look.SetLayer(root.layer());
    ball.rendererTransform = &look.transform();

    // The three tables are indexed by mode number and must stay in the same order. A new mode
    // needs an entry in each: a missing name would be a null pointer, a missing colour all zeros.
    static constexpr const char* MODE_NAMES[Ball::ModeTypeSize] = {"Default", "Fireball", "Energyball"};
    static constexpr glm::vec4 MODE_COLORS[Ball::ModeTypeSize] = {
        {0.80f, 0.95f, 1.00f, 1.0f}, // cool white
        {1.00f, 0.55f, 0.15f, 1.0f}, // fire orange
        {0.45f, 0.75f, 1.00f, 1.0f}, // electric blue
    };
    static constexpr glm::vec4 TRAIL_COLORS[Ball::ModeTypeSize] = {
        {0.55f, 0.85f, 1.00f, 0.55f},
        {1.00f, 0.45f, 0.10f, 0.70f},
        {0.40f, 0.70f, 1.00f, 0.70f},
    };
    for (int i = 0; i < Ball::ModeTypeSize; ++i) {
        Ball::BallMode& mode = ball.ballModes[static_cast<std::size_t>(i)];
        GameObject& container = Child(look, MODE_NAMES[i]);
        // Only the first mode's look starts active. The trail objects are not switched off with
        // their containers.
        container.SetActive(i == 0);
        mode.container = container.ref();
        mode.color = MODE_COLORS[i];
        // The trail hangs under the ball's root, not the look, so a scale change does not widen it twice.
        GameObject& trailObject = Child(root, (std::string(MODE_NAMES[i]) + "Trail").c_str());
        TrailMesh& trail = trailObject.AddComponent<TrailMesh>();
        // The ribbon is as high as the ball's diameter.
        trail.settings.height = 2.0f * BALL_RADIUS;
        trail.settings.lifetime = 0.18f;
        trail.settings.minDistance = 0.05f;
        trail.settings.maxPoints = 40;
        trail.settings.startColor = TRAIL_COLORS[i];
        // The tail keeps the start colour's red, green and blue and only its alpha drops to 0, so
        // the trail fades out without changing hue.
        trail.settings.endColor = glm::vec4(glm::vec3(TRAIL_COLORS[i]), 0.0f);
        trail.alwaysUp = true;
        mode.trail.ribbon = trail.refAs<TrailMesh>();
    }

    GameObject& aimerObject = Child(root, "Aimer");
    Aimer& aimer = aimerObject.AddComponent<Aimer>();
    // The component is added first and its object switched off afterwards; the ball keeps the
    // reference to show the aimer later.
    aimerObject.SetActive(false);
    ball.aimer = aimer.refAs<Aimer>();
}

void PlayTemplates::BuildPaddle(GameObject& root)
{
    root.SetTag(Paddle::TAG);
    root.SetLayer(LayerOr("Paddle", 0));

    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetBodyType(Rigidbody::BodyType::Kinematic);
    body.SetGravityScale(0.0f);
    body.SetFreezeRotation(true);

    GameObject& colliderObject = Child(root, "Collider");
    // The collider sits on a child, so that child carries the paddle's tag and layer as well as
    // the root.
    colliderObject.SetTag(Paddle::TAG);
    colliderObject.SetLayer(root.layer());
    CapsuleCollider& capsule = colliderObject.AddComponent<CapsuleCollider>();
    capsule.direction = CapsuleCollider::Direction::X;
    capsule.radius = PADDLE_HEIGHT / 2.0f;
    capsule.height = PADDLE_WIDTH;
    capsule.material = PhysicsMaterial{0.0f, 1.0f};

    Paddle& paddle = root.AddComponent<Paddle>();
    // The centre piece's y-scale is the paddle's height; its x-scale the variable middle of the width.
    GameObject& center = Child(root, "Center");
    // The middle leaves half a height free at each end for the corners. With a width of 3 and a
    // height of 0.5 it is 2.5 wide, the corners sit at -1.25 and 1.25, and 0.25, the capsule's
    // radius, remains beyond each.
    center.transform().SetLocalScale({PADDLE_WIDTH - PADDLE_HEIGHT, PADDLE_HEIGHT, PADDLE_HEIGHT});
    paddle.center = center.ref();
    GameObject& left = Child(root, "LeftCorner");
    left.transform().SetLocalPosition({-(PADDLE_WIDTH - PADDLE_HEIGHT) / 2.0f, 0.0f, 0.0f});
    paddle.leftCorner = left.ref();
    GameObject& right = Child(root, "RightCorner");
    right.transform().SetLocalPosition({(PADDLE_WIDTH - PADDLE_HEIGHT) / 2.0f, 0.0f, 0.0f});
    paddle.rightCorner = right.ref();
}

} // namespace kelvane
