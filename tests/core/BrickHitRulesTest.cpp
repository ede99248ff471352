/*
 * Checks what a single hit does to a brick, as an ordered list of effects and the lives left, and
 * then the geometry of the colour change. OnHit works on a BrickLives and reports its effects
 * through an interface, so EffectsSpy can write the calls down without a scene. Calls are compared
 * as whole lists, which makes their order part of the expectation. OnHit and the spy must be given
 * the same lives, since the spy reads the colour index from them and marks the destruction in
 * them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BrickHitRules.h"

namespace kelvane {
namespace {

using Sound = BrickHitRules::Sound;

// Records every effect of a hit in order, as "Name" or "Name(argument)".
class EffectsSpy : public BrickHitRules::Effects {
public:
    // Only a reference is kept, so the lives must outlive the spy.
    explicit EffectsSpy(BrickLives& lives) : m_lives(lives) {}
    std::vector<std::string> calls;
    bool detonates = false;

    void RecordBallActivity() override { calls.push_back("Activity"); }
    void AddCombo() override { calls.push_back("Combo"); }
    void PlaySound(Sound sound) override { calls.push_back("Sound(" + Name(sound) + ")"); }
    void ShakeCamera() override { calls.push_back("Shake"); }
    void ShowLaserHitParticles() override { calls.push_back("LaserParticles"); }
    void ShowInvisibleHitParticles() override { calls.push_back("InvisibleParticles"); }
    void ShowImmuneHitParticles() override { calls.push_back("ImmuneParticles"); }
    void Reveal() override { calls.push_back("Reveal"); }
    void StartColorChange(int previous) override
    {
        // The new index is read at the moment of the call, so an entry such as 0->1 also proves
        // that the life was taken before the colour change began.
        calls.push_back("ColorChange(" + std::to_string(previous) + "->" + std::to_string(m_lives.ColorIndex()) + ")");
    }
    bool DetonateSwitch() override
    {
        calls.push_back("Detonate");
        // The test case decides the answer. True means that this switch set off the detonation,
        // after which OnHit plays no switch sound and shows no flash.
        return detonates;
    }
    void Destroy() override
    {
        calls.push_back("Destroy");
        // The mark goes on the lives OnHit is working with, so a later hit finds the destruction
        // begun.
        m_lives.destroyCalled = true;
    }

    static std::string Name(Sound sound)
    {
        switch (sound) {
        case Sound::BigBallHitBrick: return "BigBall";
        case Sound::HitInvisibleBrick: return "Invisible";
        case Sound::PressSwitch: return "Switch";
        case Sound::HitUnbreakableBrick: return "Unbreakable";
        case Sound::BrickExplode: return "Explode";
        case Sound::HitBrick: return "Hit";
        }
        // Reached only by a value outside the cases above. Without a default label the compiler
        // can warn when a new sound is not handled.
        return "?";
    }

private:
    BrickLives& m_lives;
};

BrickLives Lives(int colours, bool breakable = true)
{
    BrickLives lives;
    // Health starts full, with one life per colour, so the colour index starts at 0.
    lives.health = lives.initialHealth = colours;
    lives.breakable = breakable;
    return lives;
}

using Calls = std::vector<std::string>;

TEST(BrickHitRules, ThreeColourBrickTakesThreeHitsWithItsColoursInOrder)
{
    BrickLives lives = Lives(3);
    EffectsSpy spy(lives);
    const BrickHitBall ball;
    EXPECT_EQ(lives.ColorIndex(), 0);
    BrickHitRules::OnHit(lives, &ball, false, spy);
    BrickHitRules::OnHit(lives, &ball, false, spy);
    EXPECT_EQ(spy.calls, (Calls{"Activity", "Combo", "ColorChange(0->1)", "Sound(Hit)",
                                "Activity", "Combo", "ColorChange(1->2)", "Sound(Hit)"}));
    EXPECT_EQ(lives.health, 1);
    spy.calls.clear();
    BrickHitRules::OnHit(lives, &ball, false, spy);
    // The last life has no next colour, so no colour change is recorded and Destroy follows the
    // sound.
    EXPECT_EQ(spy.calls, (Calls{"Activity", "Combo", "Sound(Hit)", "Destroy"}));
    spy.calls.clear();
    BrickHitRules::OnHit(lives, &ball, false, spy); // once destruction has begun nothing happens
    EXPECT_TRUE(spy.calls.empty());
}

TEST(BrickHitRules, OutcomeOfOneHitByBrickAndBall)
{
    BrickHitBall normal;
    BrickHitBall fire;
    fire.fireball = true;
    BrickHitBall giant;
    giant.giant = true;
    BrickHitBall stuck;
    stuck.stuck = true;

    struct Case {
        const char* name;
        BrickLives lives;
        const BrickHitBall* ball;
        bool laser;
        bool detonates;
        Calls expected;
        int healthAfter;
    };
    // Two lives, to show that being revealed by a ball or a laser costs neither of them.
    BrickLives invisible = Lives(2);
    invisible.invisible = true;
    BrickLives explosive = Lives(3);
    explosive.explosive = true;
    // Not breakable in itself, so the destruction expected below comes from the disabled
    // collisions.
    BrickLives passThrough = Lives(1, false);
    passThrough.collisionsEnabled = false;

    // Destruction does not empty the lives: a fireball on three colours takes one, leaving 2, and
    // Destroy is called all the same. A brick that is not breakable but has two lives is a switch;
    // with one life left it counts as pressed and answers like an unbreakable brick.
    const Case cases[] = {
        {"fireball destroys a three-colour brick", Lives(3), &fire, false, false,
         {"Activity", "Combo", "ColorChange(0->1)", "Sound(Explode)", "Destroy"}, 2},
        {"fireball destroys an invisible brick at once", invisible, &fire, false, false,
         {"Activity", "Combo", "ColorChange(0->1)", "Sound(Explode)", "Destroy"}, 1},
        {"a ball reveals an invisible brick", invisible, &normal, false, false,
         {"Activity", "InvisibleParticles", "Reveal", "Combo", "Sound(Invisible)"}, 2},
        {"unbreakable brick flashes and stays", Lives(1, false), &normal, false, false,
         {"Sound(Unbreakable)", "ImmuneParticles"}, 1},
        {"stuck ball breaks an unbreakable brick", Lives(1, false), &stuck, false, false,
         {"Activity", "Combo", "Sound(Hit)", "Destroy"}, 0},
        {"giant ball breaks an unbreakable brick", Lives(1, false), &giant, false, false,
         {"Sound(BigBall)", "Shake", "Activity", "Combo", "Sound(Hit)", "Destroy"}, 0},
        {"energy ball passes through and destroys", passThrough, &normal, false, false,
         {"Activity", "Combo", "Sound(Hit)", "Destroy"}, 0},
        {"switch pressed", Lives(2, false), &normal, false, false,
         {"Activity", "Combo", "ColorChange(0->1)", "Detonate", "Sound(Switch)", "ImmuneParticles"}, 1},
        {"last switch detonates all", Lives(2, false), &normal, false, true,
         {"Activity", "Combo", "ColorChange(0->1)", "Detonate"}, 1},
        {"pressed switch only flashes", [] { auto l = Lives(2, false); l.health = 1; return l; }(), &normal, false, false,
         {"Sound(Unbreakable)", "ImmuneParticles"}, 1},
        {"multi-colour explosive goes with one hit", explosive, &normal, false, false,
         {"Activity", "Combo", "ColorChange(0->1)", "Sound(Explode)", "Destroy"}, 2},
        // A laser beam has no ball: nothing asks for the ball's activity.
        {"laser on a breakable brick", Lives(2), nullptr, true, false,
         {"LaserParticles", "Combo", "ColorChange(0->1)", "Sound(Hit)"}, 1},
        {"laser on an invisible brick", invisible, nullptr, true, false,
         {"InvisibleParticles", "Reveal", "Combo", "Sound(Invisible)"}, 2},
        {"laser on an unbreakable brick", Lives(1, false), nullptr, true, false,
         {"Sound(Unbreakable)", "ImmuneParticles"}, 1},
    };
    for (const Case& c : cases) {
        // OnHit changes the lives and the table is const, so each case runs on a copy, and the spy
        // has to be bound to that copy.
        BrickLives lives = c.lives;
        EffectsSpy spy(lives);
        spy.detonates = c.detonates;
        BrickHitRules::OnHit(lives, c.ball, c.laser, spy);
        EXPECT_EQ(spy.calls, c.expected) << c.name;
        EXPECT_EQ(lives.health, c.healthAfter) << c.name;
    }
}

TEST(BrickHitRules, SwitchStateAndColourIndex)
{
    // More than one colour on a brick that is not breakable makes a switch; one unbreakable colour
    // or three breakable ones do not.
    BrickLives sw = Lives(3, false);
    EXPECT_TRUE(sw.IsSwitch());
    EXPECT_FALSE(sw.IsSwitchActivated());
    sw.health = 1;
    EXPECT_TRUE(sw.IsSwitchActivated());
    // The index is initial health less health: 3 - 1 = 2. At health 0 this would give 3, past the
    // last of three colours, so it is held at 2.
    EXPECT_EQ(sw.ColorIndex(), 2);
    sw.health = 0; // the last life keeps showing the last colour
    EXPECT_EQ(sw.ColorIndex(), 2);
    EXPECT_FALSE(Lives(1, false).IsSwitch());
    EXPECT_FALSE(Lives(3, true).IsSwitch());
}

TEST(BrickColorChange, SideOfHitOnAUnitBrick)
{
    using S = ColliderSidePrecise;
    // With these values the brick covers x 0 to 2 and y 1.5 to 2.5.
    const glm::vec2 center(1.0f, 2.0f);
    const glm::vec2 half(1.0f, 0.5f);
    struct Case {
        glm::vec2 contact;
        S side;
    };
    // On the left and right sides the centre band ends 0.425 from the middle, so 2.425 is still
    // centre and 2.45 is top. Along the top and bottom it ends 0.85 from the middle: x 0.15 is
    // centre, 0.1 is left.
    const Case cases[] = {
        {{0.0f, 2.0f}, S::LeftCenter},   {{0.0f, 2.45f}, S::LeftTop},      {{0.0f, 1.55f}, S::LeftBottom},
        {{2.0f, 2.0f}, S::RightCenter},  {{2.0f, 2.45f}, S::RightTop},     {{2.0f, 1.55f}, S::RightBottom},
        {{1.0f, 2.5f}, S::TopCenter},    {{0.1f, 2.5f}, S::TopLeft},       {{1.9f, 2.5f}, S::TopRight},
        {{1.0f, 1.5f}, S::BottomCenter}, {{0.1f, 1.5f}, S::BottomLeft},    {{1.9f, 1.5f}, S::BottomRight},
        {{0.0f, 2.425f}, S::LeftCenter}, // the centre band reaches 85 % of the half height
        {{0.15f, 2.5f}, S::TopCenter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrickColorChange::SideOfHit(center, half, c.contact), c.side)
            << c.contact.x << ", " << c.contact.y;
    }
}

TEST(BrickColorChange, TurnAndSwell)
{
    EXPECT_EQ(BrickColorChange::AngleOffset(ColliderSidePrecise::LeftTop, false), glm::vec3(0.0f, -45.0f, -180.0f));
    EXPECT_EQ(BrickColorChange::AngleOffset(ColliderSidePrecise::BottomRight, false), glm::vec3(45.0f, 0.0f, 180.0f));
    EXPECT_EQ(BrickColorChange::AngleOffset(ColliderSidePrecise::TopCenter, true), glm::vec3(0.0f, -45.0f, 0.0f));
    // The swelling peaks at half as large again midway and is gone at the end, so the brick
    // finishes at its own size.
    EXPECT_FLOAT_EQ(BrickColorChange::SizeFactor(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(BrickColorChange::SizeFactor(0.25f), 1.25f);
    EXPECT_FLOAT_EQ(BrickColorChange::SizeFactor(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(BrickColorChange::SizeFactor(1.0f), 1.0f);
}

} // namespace
} // namespace kelvane
