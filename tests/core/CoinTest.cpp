/*
 * Tests coins in two stages. The CoinRules tests pass chosen draws and levels straight to the
 * rules, which takes chance out of them. CoinPlayTest then sets up a paddle, a floor that ends
 * coins and a GameManager that counts, and lets frames run. Its Emitter method takes a real burst
 * from the pool and swaps the coins for ones at known places, so the tests can work out when each
 * is caught, missed or pulled by the magnet.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "BrickFixtures.h"
#include "core/Coin.h"
#include "core/GameManager.h"
#include "foundation/PoolManager.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "progress/Upgrades.h"
#include "support/PhysicsFixture.h"

namespace kelvane {
namespace {

using Burst = Coin::CoinBurst;

TEST(CoinRules, BurstChoiceAtItsBoundaries)
{
    struct Case {
        Burst burst;
        float a, b;
        int min, max;
    };
    // a <= 5: high (5 %); else b <= 20: medium (0.95 x 20 = 19 %); else low (0.95 x 0.8 = 76 %).
    const Case cases[] = {
        {Burst::Brick_1HP, 5.0f, 100.0f, 3, 5},  {Burst::Brick_1HP, 5.01f, 20.0f, 2, 4},
        {Burst::Brick_1HP, 5.01f, 20.01f, 1, 1}, {Burst::Brick_1HP, 100.0f, 100.0f, 1, 1},
        {Burst::Brick_2HP, 0.0f, 0.0f, 4, 6},    {Burst::Brick_2HP, 50.0f, 10.0f, 3, 5},
        {Burst::Brick_2HP, 50.0f, 50.0f, 1, 2},  {Burst::Brick_3HP, 1.0f, 0.0f, 5, 7},
        {Burst::Brick_3HP, 6.0f, 0.0f, 4, 6},    {Burst::Brick_3HP, 6.0f, 21.0f, 1, 3},
        {Burst::Ball, 0.0f, 0.0f, 5, 10},        {Burst::Ball, 100.0f, 100.0f, 5, 10},
    };
    for (const Case& c : cases) {
        const Coin::Range r = Coin::ChooseBurst(c.burst, c.a, c.b);
        EXPECT_EQ(r.min, c.min) << static_cast<int>(c.burst) << " a=" << c.a << " b=" << c.b;
        EXPECT_EQ(r.max, c.max) << static_cast<int>(c.burst) << " a=" << c.a << " b=" << c.b;
    }
    EXPECT_EQ(Coin::BurstForHealth(1), Burst::Brick_1HP);
    EXPECT_EQ(Coin::BurstForHealth(2), Burst::Brick_2HP);
    // Three is the top class, so a brick with five lives is treated like one with three.
    EXPECT_EQ(Coin::BurstForHealth(5), Burst::Brick_3HP);
}

TEST(CoinRules, ChanceAndMagnetFollowTheUpgradeLevels)
{
    // 25 % without the upgrade, 75 % at its top level 10.
    const auto bonus = [](int level) {
        // Upgrading a base value of 1 and taking the 1 away leaves just the bonus that
        // ReleasesCoins expects.
        return Upgrades::ValueWithUpgrades(1.0f, UpgradeTypes::CoinsDropRate, level) - 1.0f;
    };
    EXPECT_TRUE(Coin::ReleasesCoins(25.0f, bonus(0)));
    EXPECT_FALSE(Coin::ReleasesCoins(25.01f, bonus(0)));
    EXPECT_TRUE(Coin::ReleasesCoins(75.0f, bonus(10)));
    EXPECT_FALSE(Coin::ReleasesCoins(75.01f, bonus(10)));
    const auto radius = [](int level) {
        return Upgrades::ValueWithUpgradesAreaSkill(Coin::MAGNET_MAX_RADIUS, UpgradeTypes::CoinMagnet, level);
    };
    EXPECT_FLOAT_EQ(radius(0), 0.0f);
    EXPECT_NEAR(radius(1), 2.0125f, 1e-3f);
    EXPECT_NEAR(radius(5), 4.5f, 1e-5f);
}

TEST(CoinRules, ABurstAtTheLeftEdgeSpreadsOnlyRight)
{
    // The burst sits on the left limit itself, so there is no room on that side and the lower
    // force is 0. In the middle both sides have 4.5 units, hence equal and opposite forces.
    const MinMax atEdge = Coin::SidewaysForce({-4.5f, 0.0f, 0.0f}, 0.3f, 6.0f, -4.5f, 4.5f, -8.0f);
    EXPECT_FLOAT_EQ(atEdge.min, 0.0f);
    EXPECT_GT(atEdge.max, 0.0f);
    const MinMax middle = Coin::SidewaysForce({0.0f, 0.0f, 0.0f}, 0.3f, 6.0f, -4.5f, 4.5f, -8.0f);
    EXPECT_FLOAT_EQ(middle.min, -middle.max);
    // The drift over the fall stays within the room: force x time^2 / 2 with time^2 = 2 drop / g.
    EXPECT_LE(middle.max * (8.0f - 0.15f) / Coin::GRAVITY_ABS, 4.5f);
}

// A paddle (a solid box tagged "Paddle" on its layer), the game manager that counts, and coin emitters.
class CoinPlayTest : public test::PhysicsFixture {
protected:
    static constexpr float PADDLE_TOP = -6.0f;

    CoinPlayTest()
    {
        // Without gravity from the physics world, coins keep the speed that Emitter gives them.
        physics().SetGravity(glm::vec3(0.0f));
        run->tagsAndLayers().AddTag("Paddle");
        run->tagsAndLayers().SetLayerName(10, "Paddle");
        run->tagsAndLayers().SetLayerName(11, "Coins");
        Coin::Register(run->templates());
        GameObject& object = Make("GameManager");
        // Kept inactive until the preset and colour lists are filled, so the manager only becomes
        // active with its data in place.
        object.SetActive(false);
        manager = &object.AddComponent<GameManager>();
        manager->brickPresets = test::SmallPresets();
        manager->brickColorConfiguration = test::SmallColors();
        object.SetActive(true);
        // The box is 0.3 high, so its centre lies 0.15 below PADDLE_TOP to bring the upper face to
        // exactly -6. It reaches 0.9 to either side.
        paddle = &MakeBox("Paddle", {0.0f, PADDLE_TOP - 0.15f, 0.0f}, {1.8f, 0.3f});
        paddle->SetTag("Paddle");
        paddle->SetLayer(10);
        floor = &Make("Destroyer");
        floor->transform().SetPosition({0.0f, -9.5f, 0.0f});
        floor->transform().SetLocalScale({18.0f, 1.0f, 10.0f});
        floor->AddComponent<BoxCollider>().isTrigger = true;
        Frames(1);
        // The pools are made from the templates, so this must come after Coin::Register above.
        Coin::CreatePools(run->templates());
    }

    // An emitter with one coin per given place, each falling at `speed`.
    Coin& Emitter(std::initializer_list<glm::vec3> coins, float speed = 3.0f)
    {
        const int spawned = manager->CoinsSpawned();
        Coin* coin = Coin::SpawnBurst({0.0f, 0.0f, 0.0f}, Burst::Ball);
        // The burst has already added its own coins to the count. The difference is negative and
        // takes them back: 0 before and 7 after adds -7. Tests then add the number they placed.
        manager->AddCoinsSpawned(spawned - manager->CoinsSpawned()); // the test counts its own coins
        ParticleSystem& particles = *coin->gameObject().GetComponent<ParticleSystem>();
        particles.killZones = {floor->ref()};
        particles.Clear(false);
        // The loop below fills one particle per place, so it relies on Emit having made that many.
        particles.Emit(static_cast<int>(coins.size()));
        // This is a copy; the new places take effect only when SetParticles writes them back.
        std::vector<Particle> placed(particles.particles());
        std::size_t i = 0;
        for (const glm::vec3& at : coins) {
            placed[i].position = at;
            placed[i].velocity = {0.0f, -speed, 0.0f};
            placed[i].force = glm::vec3(0.0f);
            ++i;
        }
        particles.SetParticles(placed, static_cast<int>(placed.size()));
        return *coin;
    }

    GameManager* manager = nullptr;
    GameObject* paddle = nullptr;
    GameObject* floor = nullptr;
};

TEST_F(CoinPlayTest, ACoinCountsOnceAtThePaddleAndOnlyCaughtCoinsLeaveNoneBehind)
{
    Coin* ball = Coin::SpawnBurst({0.0f, 0.0f, 0.0f}, Burst::Ball);
    ASSERT_NE(ball, nullptr);
    // Removes the random burst so that none of its coins can reach the paddle and spoil the
    // counts.
    ball->gameObject().GetComponent<ParticleSystem>()->Clear(false);
    const int burst = manager->CoinsSpawned();
    EXPECT_GE(burst, 5) << "a ball's burst is 5 to 10 coins";
    EXPECT_LE(burst, 10);
    manager->AddCoinsSpawned(-burst);
    Coin& coin = Emitter({{0.2f, PADDLE_TOP + 0.01f, 0.0f}, {0.5f, PADDLE_TOP + 0.5f, 0.0f}});
    manager->AddCoinsSpawned(2);
    Frames(2);
    EXPECT_EQ(manager->coins(), 1) << "the coin 0.01 above the paddle lands";
    // The second coin starts 0.5 above the paddle and falls 3 units per second, so it needs about
    // 10 frames at 60 per second.
    Frames(30);
    EXPECT_EQ(manager->coins(), 2);
    EXPECT_EQ(coin.gameObject().GetComponent<ParticleSystem>()->particleCount(), 0) << "caught coins end at the paddle";
    EXPECT_EQ(manager->GetCoinsNotPickedUp(), 0);
    Frames(60);
    EXPECT_EQ(manager->coins(), 2) << "never counted again";

    // One coin that misses the paddle falls into the destroyer: it was not picked up.
    Coin& missed = Emitter({{3.5f, PADDLE_TOP + 1.0f, 0.0f}});
    manager->AddCoinsSpawned(1);
    Frames(120);
    EXPECT_EQ(missed.gameObject().GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(manager->coins(), 2);
    EXPECT_EQ(manager->GetCoinsNotPickedUp(), 1);
}

TEST_F(CoinPlayTest, TheMagnetPullsCoinsInItsRadiusAndStopsAtThePaddle)
{
    Coin& none = Emitter({{1.0f, PADDLE_TOP + 1.0f, 0.0f}}, 0.0f);
    EXPECT_FLOAT_EQ(none.coinMagnetRadius(), 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(none.gameObject().GetComponent<ParticleSystem>()->particles()[0].position.x, 1.0f) << "no magnet, no pull";

    Coin& pulled = Emitter({{1.0f, PADDLE_TOP + 1.0f, 0.0f}, {4.4f, PADDLE_TOP + 5.0f, 0.0f}}, 0.0f);
    // Level 1 gives a radius of about 2.01. From the paddle's centre at y = -6.15 the first coin
    // is about 1.52 away and the second about 6.8, so only the first is pulled.
    pulled.SetCoinMagnetRadius(Upgrades::ValueWithUpgradesAreaSkill(Coin::MAGNET_MAX_RADIUS, UpgradeTypes::CoinMagnet, 1));
    const glm::vec3 target = paddle->transform().position();
    const glm::vec3 start = pulled.gameObject().GetComponent<ParticleSystem>()->particles()[0].position;
    // Both coins start at rest, so the distance covered comes from the magnet: 5.5 x 6 / 60 =
    // 0.55.
    Frames(6);
    const std::vector<Particle>& live = pulled.gameObject().GetComponent<ParticleSystem>()->particles();
    ASSERT_EQ(live.size(), 2u);
    const float travelled = glm::length(live[0].position - start);
    EXPECT_NEAR(travelled, Coin::MAGNET_SPEED * 6.0f / 60.0f, 0.02f) << "5.5 units per second";
    EXPECT_FLOAT_EQ(live[1].position.x, 4.4f) << "out of reach";
    Frames(60);
    EXPECT_EQ(manager->coins(), 1) << "the pulled coin reaches the paddle and counts";
    EXPECT_LE(std::abs(target.x), 1e-6f);
}

TEST_F(CoinPlayTest, TheMagnetsPullEndsAtItsTargetNeverPastIt)
{
    paddle->SetLayer(0); // the coins pass through it, so they stay where the magnet leaves them
    const glm::vec3 target = paddle->transform().position();
    // Nearer than one frame's pull (5.5 / 60), and a coin a unit away coming in frame by frame.
    Coin& coin = Emitter({target + glm::vec3(0.05f, 0.0f, 0.0f), target + glm::vec3(1.0f, 0.0f, 0.0f)}, 0.0f);
    coin.SetCoinMagnetRadius(Coin::MAGNET_MAX_RADIUS);
    // Fetches the particle list anew on each call, as the positions change with every frame.
    const auto at = [&coin](std::size_t i) { return coin.gameObject().GetComponent<ParticleSystem>()->particles()[i].position; };
    float last = at(1).x;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        EXPECT_EQ(glm::vec2(at(0)), glm::vec2(target)) << "frame " << frame;
        // Together with the next check this demands a steady approach: never past the target and
        // never back outwards.
        EXPECT_GE(at(1).x, target.x) << "frame " << frame;
        EXPECT_LE(at(1).x, last) << "frame " << frame;
        last = at(1).x;
    }
    EXPECT_EQ(glm::vec2(at(1)), glm::vec2(target));
    EXPECT_EQ(manager->coins(), 0) << "a coin the paddle never touched is not picked up";
}

} // namespace
} // namespace kelvane
