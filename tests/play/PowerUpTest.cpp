/*
 * Checks when a power-up may drop and what happens when the paddle catches one or misses it. The
 * rule table calls PowerUpController::CanSpawn on hand-built spawn states, so those cases need no
 * scene. The other tests run on the PowerUpField fixture, where draws holds the scripted random
 * results and log collects the messages. Items enter the field through SpawnChance or Drop, and a
 * catch is either played out over frames or forced by calling OnTriggerEnter with the paddle's
 * collider. The forced way skips the fall, so several catches can happen with no frame between
 * them.
 */
#include <gtest/gtest.h>

#include "PowerUpField.h"
#include "core/GameManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace kelvane::test {
namespace {

using Type = PowerUp::Type;
using State = PowerUpController::SpawnState;

// The state comes in by value, so the caller's own copy keeps its counts. The count is set, not
// added: a second call for the same type replaces the first.
State WithFalling(State state, Type type, int count)
{
    state.falling[static_cast<std::size_t>(type)] = count;
    return state;
}

TEST(PowerUpRules, EachTypeDropsOnlyWhenItCanStillChangeSomething)
{
    State normal;
    normal.spawnedBalls = 1;
    normal.speedRate = 5;
    auto balls = [](int count) {
        State s;
        s.spawnedBalls = count;
        s.speedRate = 5;
        return s;
    };
    // Works on a copy as well, so normal can be the base of many rows without one row leaking into
    // the next.
    auto with = [](State s, auto change) {
        change(s);
        return s;
    };
    // The random field is handed to CanSpawn and flip is the scripted coin. The energy ball rows
    // show them together: a fixed drop passes with the coin at false, while a random one follows
    // the coin.
    struct Case {
        const char* what;
        Type type;
        State state;
        bool random;
        bool flip;
        bool drops;
    };
    // The ball rows fit counting a falling item as already caught. Three balls with a double
    // falling make 3 * 2 = 6, and a double is refused at 6; two balls make 4, which still passes.
    // With a triple falling, one ball makes 3 and passes, while two make 6 and are refused. For
    // paddle width, ball size and speed, an opposite item in the air lifts the refusal, since
    // catching it would leave something to change again.
    const Case cases[] = {
        {"magnet", Type::MAGNET_PADDLE, normal, true, false, true},
        {"double at 5 balls", Type::DOUBLE_BALLS, balls(5), true, false, true},
        {"double at 6 balls", Type::DOUBLE_BALLS, balls(6), true, false, false},
        {"triple at 3 balls", Type::TRIPLE_BALLS, balls(3), true, false, true},
        {"triple at 4 balls", Type::TRIPLE_BALLS, balls(4), true, false, false},
        {"double at 3 balls with a double falling", Type::DOUBLE_BALLS, WithFalling(balls(3), Type::DOUBLE_BALLS, 1), true,
         false, false},
        {"double at 2 balls with a double falling", Type::DOUBLE_BALLS, WithFalling(balls(2), Type::DOUBLE_BALLS, 1), true,
         false, true},
        {"double at 1 ball with a triple falling", Type::DOUBLE_BALLS, WithFalling(balls(1), Type::TRIPLE_BALLS, 1), true,
         false, true},
        {"double at 2 balls with a triple falling", Type::DOUBLE_BALLS, WithFalling(balls(2), Type::TRIPLE_BALLS, 1), true,
         false, false},
        {"expand at the widest", Type::LARGER_PADDLE, with(normal, [](State& s) { s.paddleCanBeExpanded = false; }), false,
         false, false},
        {"expand at the widest with a shrink falling",
         Type::LARGER_PADDLE, WithFalling(with(normal, [](State& s) { s.paddleCanBeExpanded = false; }), Type::SMALLER_PADDLE, 1),
         false, false, true},
        {"shrink at the default width", Type::SMALLER_PADDLE, normal, false, false, false},
        {"shrink at the default width with an expand falling", Type::SMALLER_PADDLE,
         WithFalling(normal, Type::LARGER_PADDLE, 1), false, false, true},
        {"giant ball already", Type::LARGE_BALL, with(normal, [](State& s) { s.firstBallGiant = true; }), false, false, false},
        {"giant ball with a tiny falling", Type::LARGE_BALL,
         WithFalling(with(normal, [](State& s) { s.firstBallGiant = true; }), Type::SMALL_BALL, 1), false, false, true},
        {"tiny ball already", Type::SMALL_BALL, with(normal, [](State& s) { s.firstBallTiny = true; }), false, false, false},
        {"fast at rate 9", Type::FAST_BALL_SPEED, with(normal, [](State& s) { s.speedRate = 9; }), false, false, false},
        {"fast at rate 9 with a slow falling", Type::FAST_BALL_SPEED,
         WithFalling(with(normal, [](State& s) { s.speedRate = 9; }), Type::SLOW_BALL_SPEED, 1), false, false, true},
        {"slow at rate 1", Type::SLOW_BALL_SPEED, with(normal, [](State& s) { s.speedRate = 1; }), false, false, false},
        {"slow at rate 1 with a fast falling", Type::SLOW_BALL_SPEED,
         WithFalling(with(normal, [](State& s) { s.speedRate = 1; }), Type::FAST_BALL_SPEED, 1), false, false, true},
        {"energy ball fixed", Type::ENERGY_BALL, normal, false, false, true},
        {"energy ball random, heads", Type::ENERGY_BALL, normal, true, true, true},
        {"energy ball random, tails", Type::ENERGY_BALL, normal, true, false, false},
        {"show invisibles without any", Type::SHOW_INVISIBLE_BRICKS, normal, false, false, false},
        {"show invisibles", Type::SHOW_INVISIBLE_BRICKS, with(normal, [](State& s) { s.hasInvisibleSpawnedBricks = true; }),
         false, false, true},
        {"show invisibles already shown", Type::SHOW_INVISIBLE_BRICKS, with(normal, [](State& s) {
             // Both flags are set because hidden bricks alone would let the item drop; it is the
             // effect already running that refuses it.
             s.hasInvisibleSpawnedBricks = true;
             s.showingInvisibleBricks = true;
         }),
         false, false, false},
    };
    for (const Case& c : cases) {
        // Fresh draws for every row keep a flip left unused by one case from being read by the
        // next.
        ScriptedDraws draws;
        draws.flips = {c.flip};
        EXPECT_EQ(PowerUpController::CanSpawn(c.type, c.random, c.state, draws), c.drops) << c.what;
    }
}

class PowerUpDrops : public PowerUpField {};

// The chance is 2 percent with the limit included: the first call draws 2.01 and drops nothing,
// the second draws 2.0 and drops the picked type.
TEST_F(PowerUpDrops, ARandomDropFallsAtTheChanceAndNotAbove)
{
    draws->picks = {static_cast<int>(Type::LIFE_UP)};
    draws->percents = {2.01f, 2.0f};
    EXPECT_FALSE(powerUps->SpawnChance({0.0f, 3.0f, 0.0f}, {}));
    EXPECT_TRUE(powerUps->SpawnChance({0.0f, 3.0f, 0.0f}, {}));
    ASSERT_NE(Falling(), nullptr);
    EXPECT_EQ(Falling()->type, Type::LIFE_UP);
    // The item keeps the x and y it was given, but its z is replaced by the fixed spawn depth.
    EXPECT_EQ(Falling()->transform().position(), glm::vec3(0.0f, 3.0f, PowerUpController::SPAWN_POSITION_Z));
}

TEST_F(PowerUpDrops, TenRefusedPicksGiveUpWithAWarning)
{
    // Nothing invisible to show, and an entry with no power-up: every pick is refused.
    PowerUpController::PowerUpTemplate empty;
    // After this, index 0 is the invisible-bricks entry and index 1 the one without a power-up,
    // which are the two values scripted as picks below.
    powerUps->templates = {powerUps->templates[static_cast<std::size_t>(Type::SHOW_INVISIBLE_BRICKS)], empty};
    draws->picks = {0, 1};
    log.Clear();
    EXPECT_FALSE(powerUps->SpawnChance({}, {}));
    EXPECT_EQ(draws->picksMade(), PowerUpController::SPAWN_TRIES_MAX);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[PowerUpController.SpawnChance] Warning: SPAWN_TRIES_MAX exhausted"});

    // With no templates there is nothing to pick from, so the call returns false without trying
    // and without the warning about used-up tries.
    powerUps->templates.clear();
    log.Clear();
    EXPECT_FALSE(powerUps->SpawnChance({}, {}));
    EXPECT_TRUE(log.Lines().empty());
}

// The restriction is honoured by SpawnChance, while a drop of a named type goes through
// regardless. A change that moved the check into the shared spawning path would break the second
// expectation.
TEST_F(PowerUpDrops, ALevelWithoutRandomDropsStillDropsItsFixedPowerUps)
{
    powerUps->SetSpawnRestriction(PowerUpController::SpawnRestriction::DisableRandomSpawns);
    EXPECT_FALSE(powerUps->SpawnChance({}, {}));
    EXPECT_NE(Drop(Type::MAGNET_PADDLE), nullptr);
    powerUps->SetSpawnRestriction(PowerUpController::SpawnRestriction::DisableRandomSpawnsUntilSwitchDetonation);
    EXPECT_FALSE(powerUps->IsRandomSpawningEnabled()) << "no switch has gone off yet";
}

// The cast lets a number outside the enum through, as data read from elsewhere could hold. It must
// end in a log line and a null result, and the list of spawned items must stay empty.
TEST_F(PowerUpDrops, AnUnknownTypeFromTheCatalogueIsLoggedAndDropsNothing)
{
    log.Clear();
    EXPECT_EQ(Drop(static_cast<Type>(42)), nullptr);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[PowerUpController.Spawn] Unknown power-up type 42"});
    EXPECT_TRUE(powerUps->spawnedPowerUps().empty());
}

// Ties the rule table to the real field: the counts the table sets by hand are here gathered from
// items in the air, two doubles and one triple.
TEST_F(PowerUpDrops, FallingItemsCountForTheTypeTable)
{
    Drop(Type::DOUBLE_BALLS);
    Drop(Type::DOUBLE_BALLS);
    Drop(Type::TRIPLE_BALLS);
    const State state = powerUps->CurrentSpawnState();
    EXPECT_EQ(state.falling[static_cast<std::size_t>(Type::DOUBLE_BALLS)], 2);
    EXPECT_EQ(state.falling[static_cast<std::size_t>(Type::TRIPLE_BALLS)], 1);
    EXPECT_EQ(powerUps->GetPowerUpsCurrentlySpawned(Type::DOUBLE_BALLS), 2);
}

class PowerUpCatch : public PowerUpField {
protected:
    // The result is dereferenced unchecked, so the paddle must have a capsule collider on itself
    // or on a child.
    Collider& PaddleCollider() { return *paddle->gameObject().GetComponentInChildren<CapsuleCollider>(); }
    int Lives() { return GameManager::instance()->lives(); }
};

TEST_F(PowerUpCatch, AnItemFallingOntoThePaddleIsCaughtOnce)
{
    const int lives = Lives();
    PowerUp* item = Drop(Type::LIFE_UP, {0.0f, PADDLE_Y + 1.5f, 0.0f});
    ASSERT_NE(item, nullptr);
    // The limit of 60 frames keeps a missed catch from looping forever; the expectations after the
    // loop then fail instead.
    for (int i = 0; i < 60 && !powerUps->spawnedPowerUps().empty(); ++i) {
        Frames(1);
    }
    EXPECT_TRUE(powerUps->spawnedPowerUps().empty());
    EXPECT_EQ(Lives(), lives + 1);
    // The item can still be read here because a caught power-up is switched off and kept for
    // reuse, not destroyed.
    EXPECT_FALSE(item->gameObject().activeSelf()) << "back in its pool";
}

// Two trigger calls with no frame between them stand for two colliders touched in the same physics
// step. The first must mark the item as taken at once, or the second would add another life.
TEST_F(PowerUpCatch, TwoPaddleCollidersInOneStepGiveOneEffect)
{
    const int lives = Lives();
    PowerUp* item = Drop(Type::LIFE_UP);
    item->OnTriggerEnter(PaddleCollider());
    item->OnTriggerEnter(PaddleCollider());
    EXPECT_EQ(Lives(), lives + 1);
}

TEST_F(PowerUpCatch, ACatchAfterTheGameIsOverDoesNothing)
{
    const int lives = Lives();
    PowerUp* item = Drop(Type::LIFE_UP);
    GameManager::instance()->SetGameOver(GameManager::GameOver::LevelCleared);
    item->OnTriggerEnter(PaddleCollider());
    EXPECT_EQ(Lives(), lives);
    // The refused item is not removed either; it stays in the list of spawned items.
    EXPECT_EQ(powerUps->spawnedPowerUps().size(), 1u);
}

TEST_F(PowerUpCatch, AnItemPastTheBottomLeavesWithoutEffect)
{
    const int lives = Lives();
    // One frame runs before the log is cleared, so that messages from starting the field are not
    // mistaken for messages about the lost item.
    Frames(1);
    log.Clear();
    PowerUp* item = Drop(Type::LIFE_UP, {3.5f, Y_MIN + 0.3f, 0.0f});
    Frames(30);
    EXPECT_TRUE(powerUps->spawnedPowerUps().empty());
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(Lives(), lives);
    // The text after the expectation is evaluated only on failure, when the log has a line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

TEST_F(PowerUpCatch, AFireballNeedsABallAndASecondOneRestartsItsTimer)
{
    ASSERT_EQ(controller().GetSpawnedBalls(), 0);
    Drop(Type::FIRE_BALL)->OnTriggerEnter(PaddleCollider());
    EXPECT_EQ(Timer(Type::FIRE_BALL), nullptr) << "no ball: nothing happens and no timer starts";

    // The first ball appears during these frames, which is why the catch without a ball has to
    // come before them.
    Frames(2);
    ASSERT_EQ(controller().GetSpawnedBalls(), 1);
    Drop(Type::FIRE_BALL)->OnTriggerEnter(PaddleCollider());
    PowerUpTimer* first = Timer(Type::FIRE_BALL);
    ASSERT_NE(first, nullptr);
    Drop(Type::FIRE_BALL)->OnTriggerEnter(PaddleCollider());
    EXPECT_TRUE(controller().HasFireball());
    EXPECT_EQ(Timer(Type::FIRE_BALL), first) << "the second pickup restarts the same timer";
    EXPECT_EQ(first->elapsed(), 0.0f);
}

// The triple turns one ball into three straight away, whereas the giant size is checked after 90
// frames. The laser is limited by shots, so its timer must start with the full ammunition.
TEST_F(PowerUpCatch, BallEffectsReachTheBallsAndCountedEffectsTheirTimers)
{
    Frames(2);
    WaitForAim();
    Drop(Type::TRIPLE_BALLS)->OnTriggerEnter(PaddleCollider());
    EXPECT_EQ(controller().GetSpawnedBalls(), 3);
    Drop(Type::LARGE_BALL)->OnTriggerEnter(PaddleCollider());
    Frames(90);
    EXPECT_TRUE(controller().HasGiantBall());
    Drop(Type::LASER_PADDLE)->OnTriggerEnter(PaddleCollider());
    ASSERT_NE(Timer(Type::LASER_PADDLE), nullptr);
    EXPECT_EQ(Timer(Type::LASER_PADDLE)->currentAmmo(), PowerUp::LASER_AMMO);
}

} // namespace
} // namespace kelvane::test
