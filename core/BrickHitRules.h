#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

// The ball of a hit as the brick rules see it. A laser beam hit has no ball at all.
struct BrickHitBall {
    bool fireball = false;
    bool giant = false;
    bool stuck = false; // the ball reports it keeps bouncing in the same place
};

// A brick's lives and kind: what decides the outcome of a hit.
struct BrickLives {
    int health = 0;        // lives left
    int initialHealth = 0; // lives at spawn = number of colours
    bool breakable = true;
    bool invisible = false;
    bool explosive = false;
    bool collisionsEnabled = true; // false while an energy ball passes through bricks
    bool destroyCalled = false;

    // An unbreakable brick with several colours: each hit presses it down a colour, to 1 life.
    bool IsSwitch() const { return !breakable && initialHealth > 1; }
    bool IsSwitchActivated() const { return IsSwitch() && health == 1; }
    // Unbreakable bricks shrug off ordinary hits; giant, fire and stuck balls break them.
    bool IsImmune(const BrickHitBall* ball) const;
    // Index into the colour array: full health shows entry 0, the last life the last entry.
    int ColorIndex() const;
};

// The rules of one hit, in their order, with everything a hit does outside the brick's lives handed to
// a listener: the brick component forwards them to the game, tests record them.
class BrickHitRules {
public:
    enum class Sound : int {
        BigBallHitBrick = 0,
        HitInvisibleBrick = 1,
        PressSwitch = 2,
        HitUnbreakableBrick = 3,
        BrickExplode = 4,
        HitBrick = 5,
    };

    class Effects {
    public:
        virtual ~Effects() = default;
        // The ball touched something that counts as play (keeps it from being reported stuck).
        virtual void RecordBallActivity() = 0;
        virtual void AddCombo() = 0;
        virtual void PlaySound(Sound sound) = 0;
        virtual void ShakeCamera() = 0;
        virtual void ShowLaserHitParticles() = 0;
        virtual void ShowInvisibleHitParticles() = 0;
        virtual void ShowImmuneHitParticles() = 0;
        // The brick stops being invisible.
        virtual void Reveal() = 0;
        // The brick lost a life and still has some: animate from the colour it had.
        virtual void StartColorChange(int previousColorIndex) = 0;
        // Asks the game to blow up every switch of this brick's definition; true when it did.
        virtual bool DetonateSwitch() = 0;
        virtual void Destroy() = 0;
    };

    // A ball (or, with ball null, a laser beam) touched the brick.
    static void OnHit(BrickLives& lives, const BrickHitBall* ball, bool isLaserBeam, Effects& effects);

private:
    static void LoseLife(BrickLives& lives, Effects& effects);
};

// Where on a brick's collider a contact landed: the face, and which third of it.
enum class ColliderSidePrecise : int {
    LeftTop = 0,
    LeftCenter = 1,
    LeftBottom = 2,
    RightTop = 3,
    RightCenter = 4,
    RightBottom = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8,
    BottomLeft = 9,
    BottomCenter = 10,
    BottomRight = 11,
};

// The look of the colour change after a lost life: the brick swells and turns away from the side it was
// hit on, then settles back.
struct BrickColorChange {
    static constexpr float DURATION = 0.35f;        // seconds of game time
    static constexpr float SCALE_MULTIPLIER = 1.5f; // size at the middle of the change
    static constexpr float ROTATION_XY = 45.0f;     // degrees
    static constexpr float ROTATION_Z = 180.0f;     // degrees
    static constexpr float COLLIDER_CENTER_PORTION = 0.85f;

    static ColliderSidePrecise SideOfHit(const glm::vec2& center, const glm::vec2& halfSize, const glm::vec2& contact);
    // Start angle offset (degrees per axis) for a hit on that side; vertical bricks swap x and y.
    static glm::vec3 AngleOffset(ColliderSidePrecise side, bool vertical);
    // Size factor at t in [0, 1]: 1 -> 1.5 at the middle -> 1.
    static float SizeFactor(float t);
};

} // namespace kelvane
