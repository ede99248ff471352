/*
 * Sends hits and explosions to bricks of several kinds and compares what they ask of the play
 * session. The fixture puts a WorldSpy in the BrickWorld slot and builds the colour and preset
 * tables; Spawn then makes an object, adds the brick and configures it from those tables. The spy
 * writes requests down in order as short strings, while its combo, speed rate and coin bonus feed
 * back into what the brick does. Colour changes take time, so those tests also step frames and
 * look at the brick halfway and after the end.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BrickFixtures.h"
#include "RunFixture.h"
#include "core/Brick.h"
#include "core/BrickExplosive.h"
#include "core/BrickNeon.h"
#include "foundation/ServiceSlot.h"

namespace kelvane {
namespace {

// A brick kind with an always-on-top material for its colour change.
class PlainBrick : public Cloneable<PlainBrick, Brick> {
public:
    // Held by the brick itself, so the pointer handed out below is good for as long as the brick
    // lives.
    Material overlay{.name = "BrickZTestAlways", .alwaysOnTop = true};

protected:
    const Material* GetOriginalBrickMaterial_ZTestAlways() const override { return &overlay; }
};

// Explosive only through this one answer, which lets the explosion rules be tested apart from the
// materials of BrickExplosive.
class ExplosiveTestBrick : public Cloneable<ExplosiveTestBrick, Brick> {
public:
    bool IsExplosive() const override { return true; }
};

// Records what bricks ask of the play session.
class WorldSpy : public BrickWorld {
public:
    // Raised by AddCombo and read back through ComboCount, so a test can set the count a brick
    // starts from.
    int combo = 0;
    float speedRate = 1.0f;
    float coinBonus = 0.0f;
    // The answer DetonateSwitch gives to the brick.
    bool detonates = false;
    // Requests in the order they arrive. AddCombo and the plain queries are left out, so expected
    // lists hold only the remaining effects.
    std::vector<std::string> calls;
    // Adds up until a test sets it back to 0.
    int score = 0;

    void AddCombo() override { ++combo; }
    int ComboCount() const override { return combo; }
    float SpeedRate() const override { return speedRate; }
    void AddScore(Brick&, int points) override
    {
        score += points;
        calls.push_back("Score(" + std::to_string(points) + ")");
    }
    void OnBrickDestroyed(Brick&, bool laser) override { calls.push_back(laser ? "Destroyed(laser)" : "Destroyed"); }
    bool DetonateSwitch(Brick&) override
    {
        calls.push_back("Detonate");
        return detonates;
    }
    void AddBrickExplosionTask(const glm::vec3&, float radius, ExplosionHit hit) override
    {
        // The hit kind is written as its enum number and the radius is cut to four characters: 1.2
        // prints as 1.200000 and is kept as "1.20".
        calls.push_back("Task(" + std::to_string(static_cast<int>(hit)) + "," + std::to_string(radius).substr(0, 4) + ")");
    }
    void AddBrickExplosionImmediate(const glm::vec3&, float radius, ExplosionHit hit) override
    {
        calls.push_back("Now(" + std::to_string(static_cast<int>(hit)) + "," + std::to_string(radius).substr(0, 4) + ")");
    }
    void SpawnPowerUp(int type, const glm::vec3&) override { calls.push_back("PowerUp(" + std::to_string(type) + ")"); }
    void TrySpawnRandomPowerUp(const glm::vec3&, const glm::vec3&) override { calls.push_back("RandomPowerUp"); }
    float CoinDropRateBonus() const override { return coinBonus; }
    int ExplosiveBricksInLevel() const override { return explosives; }
    int explosives = 0;
    void SpawnCoinBurst(const glm::vec3&, int lives) override { calls.push_back("Coins(" + std::to_string(lives) + ")"); }
};

// What a test brick is made of: its lives (colours Red, Green, Blue in that order) and its preset.
struct TestBrickSetup {
    int colors = 1;
    bool breakable = true;
    bool invisible = false;
    float rotation = 0.0f;
};

// Holds the tables and the spy for one test. The world is put in its slot in the constructor,
// before any brick exists, and the small presets gain an invisible one.
class BrickTest : public test::RunFixture {
protected:
    BrickTest() : world(std::make_shared<WorldSpy>())
    {
        ServiceSlot<BrickWorld>::Set(world);
        std::vector<BrickPreset> presets = test::SmallPresets();
        presets.push_back({"Invisible", "Brick3D", "Brick3DDynamic", true, true, true, false});
        tables.Build(presets, test::SmallColors(), {});
    }

    BrickConfiguration Configuration(const TestBrickSetup& setup)
    {
        // Invisible wins over the other settings. An unbreakable brick with more than one colour
        // becomes a switch: {2, false} gives "Switch" and {1, false} gives "Unbreakable".
        const char* preset = setup.invisible ? "Invisible" : setup.breakable ? "Standard" : setup.colors > 1 ? "Switch" : "Unbreakable";
        const char* names[] = {"Red", "Green", "Blue"};
        std::vector<BrickColorConfiguration*> colors;
        for (int i = 0; i < setup.colors; ++i) {
            // These are pointers into the fixture's tables, so bricks of one test share their
            // colour configurations. The names wrap round: a fourth colour would be Red again.
            colors.push_back(tables.GetBrickColorConfiguration(std::string(names[i % 3])));
        }
        return BrickConfiguration(0, tables.GetBrickPreset(preset), colors, nullptr, nullptr, setup.rotation, 1.0f, false);
    }

    template <class Kind = PlainBrick>
    Kind& Spawn(TestBrickSetup setup, float scale = 1.0f)
    {
        // Makes a bare object without a mesh child. Tests that watch the colour change on a child
        // build their object by hand.
        GameObject& object = Make("Brick");
        object.SetTag(Brick::TAG);
        auto& brick = object.AddComponent<Kind>();
        brick.Configure(Configuration(setup), scale, setup.rotation);
        return brick;
    }

    BrickTables tables;
    std::shared_ptr<WorldSpy> world;
    const BrickHitBall normal{};
};

TEST_F(BrickTest, ScoreAfterDestructionFollowsLivesSpeedAndCombo)
{
    struct Case {
        int colors;
        int comboBefore; // the destroying hit adds one
        float speedRate;
        int points;
    };
    // Points are 10 per colour, times the speed rate, times the combo after the last hit. The
    // third case gives 30 x 1.5 x 1 = 45.
    const Case cases[] = {
        {1, 0, 1.0f, 10},  // combo 1 counts as 1
        {1, 4, 1.0f, 50},  // combo 5
        {3, 0, 1.5f, 45},  // 30 base points at speed rate 1.5
        {2, 1, 1.0f, 40},  // combo 2 doubles
    };
    for (const Case& c : cases) {
        world->combo = c.comboBefore;
        world->speedRate = c.speedRate;
        world->score = 0;
        world->calls.clear();
        Brick& brick = Spawn({c.colors, true, false, 0.0f});
        // Read before the first hit, while the brick still has its full number of lives.
        EXPECT_EQ(brick.GetBaseScorePoints(), 10 * c.colors);
        for (int i = 0; i < c.colors; ++i) {
            brick.OnHit(&normal, {}, false);
            if (i + 1 < c.colors) {
                world->combo = c.comboBefore; // each hit raises the combo: keep the case's count
            }
        }
        EXPECT_TRUE(brick.IsBeingDestroyed());
        EXPECT_EQ(world->score, c.points) << c.colors << " colours, combo " << c.comboBefore + 1;
        // Only the last request is compared: the world hears of the destruction after the
        // power-up, coins and score have been dealt with.
        EXPECT_EQ(world->calls.back(), "Destroyed");
    }
}

TEST_F(BrickTest, DestructionReleasesPowerUpCoinsScoreInOrder)
{
    world->coinBonus = 10.0f; // a certain coin burst
    Brick& fixed = Spawn({2, true, false, 0.0f});
    // A power-up set in advance takes the place of the random draw, so "RandomPowerUp" is missing
    // from the expected list.
    fixed.SetPowerUpToSpawn(4);
    // One explosion takes both lives at once. Coins and score still count the two lives the brick
    // started with, 2 and 2 x 10 at combo 1.
    fixed.OnHitByExplosion({}, ExplosionHit::FireballIndirectHit);
    EXPECT_EQ(world->calls, (std::vector<std::string>{"PowerUp(4)", "Coins(2)", "Score(20)", "Destroyed"}));
    EXPECT_EQ(world->combo, 1);

    world->calls.clear();
    Brick& unbreakable = Spawn({1, false, false, 0.0f});
    // Explosions destroy even a brick that is marked as unbreakable. This raises the combo to 2,
    // where the repeated hit must leave it.
    unbreakable.OnHitByExplosion({}, ExplosionHit::ExplosiveBrickIndirectHit);
    EXPECT_TRUE(unbreakable.IsBeingDestroyed());
    EXPECT_EQ(world->calls.front(), "RandomPowerUp");
    unbreakable.OnHitByExplosion({}, ExplosionHit::ExplosiveBrickIndirectHit); // gone already: nothing
    EXPECT_EQ(world->combo, 2);
}

TEST_F(BrickTest, ExplosiveBricksAndFireballsSetOffExplosions)
{
    // A multi-colour explosive brick goes with one hit and explodes at once; an explosion sets off a
    // delayed one. Radius 0.6 x the larger drawn side (scale 2 here).
    ExplosiveTestBrick& direct = Spawn<ExplosiveTestBrick>({3, true, false, 0.0f}, 2.0f);
    direct.OnHit(&normal, {}, false);
    EXPECT_TRUE(direct.IsBeingDestroyed());
    EXPECT_EQ(world->calls.front(), "RandomPowerUp");
    // The explosion is the second request, straight after the power-up. Its radius is 0.6 x 2 =
    // 1.20, and "Now" against "Task" below tells the immediate from the delayed one.
    EXPECT_EQ(world->calls[1], "Now(1,1.20)");

    world->calls.clear();
    Spawn<ExplosiveTestBrick>({1, true, false, 0.0f}, 2.0f).OnHitByExplosion({}, ExplosionHit::ExplosiveBrickIndirectHit);
    EXPECT_EQ(world->calls[1], "Task(1,1.20)");

    world->calls.clear();
    BrickHitBall fire;
    fire.fireball = true;
    // An ordinary brick of three lives goes with one fireball hit, and the blast carries a
    // different hit kind, 2 instead of 1. At scale 1 the radius is 0.60.
    Spawn({3, true, false, 0.0f}).OnHit(&fire, {}, false);
    EXPECT_EQ(world->calls[1], "Now(2,0.60)");
}

TEST_F(BrickTest, SwitchDestroyedOtherwiseAsksForDetonation)
{
    world->detonates = true;
    // Two colours without breakable make this a switch. The brick asks for detonation before its
    // own score is added, and is still scored and destroyed when the answer is true.
    Spawn({2, false, false, 0.0f}).OnHitByExplosion({}, ExplosionHit::ExplosiveBrickIndirectHit);
    EXPECT_EQ(world->calls, (std::vector<std::string>{"RandomPowerUp", "Detonate", "Score(20)", "Destroyed"}));

    world->calls.clear();
    // A switch destroyed because the switches were activated must not ask for detonation again, so
    // "Detonate" is absent.
    Spawn({2, false, false, 0.0f}).OnHitByExplosion({}, ExplosionHit::ActivatedAllBrickSwitches);
    // The second explosion hit makes a combo of 2, which doubles the points.
    EXPECT_EQ(world->calls, (std::vector<std::string>{"RandomPowerUp", "Score(40)", "Destroyed"}));
}

TEST_F(BrickTest, InvisibleBrickIsRevealedByItsFirstHit)
{
    Brick& brick = Spawn({1, true, true, 0.0f});
    // The first hit is spent on the reveal and costs no life, so a brick with one life needs two
    // hits.
    brick.OnHit(&normal, {}, false);
    EXPECT_FALSE(brick.isInvisible());
    EXPECT_FALSE(brick.IsBeingDestroyed());
    EXPECT_EQ(brick.GetHealthPoints(), 1);
    brick.OnHit(&normal, {}, false);
    EXPECT_TRUE(brick.IsBeingDestroyed());
}

TEST_F(BrickTest, ColourChangeSwellsAndTurnsTheVisualChildOnly)
{
    GameObject& object = Make("Brick");
    GameObject& mesh = Make("Mesh");
    // The mesh is a child so that it can swell and turn without moving the parent that carries the
    // collider.
    mesh.transform().SetParent(&object.transform(), false);
    auto& brick = object.AddComponent<PlainBrick>();
    brick.Configure(Configuration({3, true, false, 90.0f}), 0.5f, 90.0f);
    // Fills the pool ahead of the hit; the brick holds one of its materials during the change and
    // has given it up by the end.
    brick.CreateMaterialPoolForExtraLives();
    const glm::quat restRotation = object.transform().localRotation();

    // Hit on the left face: the mesh turns about y (x for a vertical brick) and swells.
    brick.OnHit(&normal, object.transform().position() + glm::vec3(-0.25f, 0.0f, 0.0f), false);
    ASSERT_TRUE(brick.IsColorChangeRunning());
    // Stops the test here if there is no material, since the following lines dereference it.
    ASSERT_NE(brick.pooledMaterial(), nullptr);
    EXPECT_TRUE(brick.pooledMaterial()->alwaysOnTop);
    Frames(10);
    EXPECT_GT(mesh.transform().localScale().x, 1.2f);
    EXPECT_GT(std::abs(mesh.transform().localEulerAngles().x), 1.0f);
    // Ten frames in, the colour lies between Red and Green, so both channels show.
    const glm::vec4 shown = brick.pooledMaterial()->color;
    EXPECT_GT(shown.r, 0.0f);
    EXPECT_GT(shown.g, 0.0f);
    // The brick's own object, which carries the collider, stays at rest throughout.
    EXPECT_EQ(object.transform().localScale(), glm::vec3(0.5f));
    EXPECT_EQ(object.transform().localRotation(), restRotation);

    Frames(20);
    EXPECT_FALSE(brick.IsColorChangeRunning());
    EXPECT_EQ(brick.pooledMaterial(), nullptr);
    // Compared exactly, so the end of the change has to set the rest values rather than come close
    // to them; small leftovers would add up over many hits.
    EXPECT_EQ(mesh.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(mesh.transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(brick.GetColorIndex(), 1);
}

TEST_F(BrickTest, KindWithoutOverlayMaterialKeepsItsOwnThroughTheChange)
{
    // A breakable test kind without the always-on-top material (like the explosive brick).
    class NoOverlay : public Cloneable<NoOverlay, Brick> {
    public:
        const Material* GetOriginalBrickMaterial_ZTestAlways() const override { return nullptr; }

    protected:
        // Tells the brick that the null material above is intended. The change still runs its
        // course, without a pooled material and without an error.
        bool HasOverlayMaterial() const override { return false; }
    };
    GameObject& object = Make("Brick");
    Make("Mesh").transform().SetParent(&object.transform(), false);
    auto& brick = object.AddComponent<NoOverlay>();
    brick.Configure(Configuration({2, true, false, 0.0f}), 1.0f, 0.0f);
    brick.OnHit(&normal, {}, false);
    EXPECT_TRUE(brick.IsColorChangeRunning());
    EXPECT_EQ(brick.pooledMaterial(), nullptr);
    Frames(30);
    EXPECT_FALSE(brick.IsColorChangeRunning());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(BrickTest, ExplosiveBrickHasNoOverlayAndSizesItsParticlePool)
{
    GameObject& object = Make("Brick");
    Make("Mesh").transform().SetParent(&object.transform(), false);
    auto& brick = object.AddComponent<BrickExplosive>();
    brick.Configure(Configuration({3, true, false, 0.0f}), 1.0f, 0.0f);
    brick.CreateMaterialPoolForExtraLives();
    brick.OnHit(&normal, {}, false);
    EXPECT_TRUE(brick.IsBeingDestroyed());
    // BrickExplosive logs an error when it is asked for its always-on-top material, so a clean log
    // shows that neither filling the pool nor the hit asked for it.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // The pool follows the number of explosive bricks in the level, held between 10 and 60: 0
    // gives 10, 25 stays 25 and 90 gives 60.
    const std::pair<int, int> sizes[] = {{0, 10}, {25, 25}, {90, 60}};
    for (auto [explosives, size] : sizes) {
        world->explosives = explosives;
        EXPECT_EQ(brick.GetDestroyParticlePoolAllocationSize(), size);
    }
}

// The kinds' four materials: the colour's brick, explosive or see-through one and the base ones, and
// the one a kind must never be asked for logged as not implemented.
TEST_F(BrickTest, EachKindTakesItsMaterialsFromItsOwnSources)
{
    BrickColorConfiguration& red = *tables.GetBrickColorConfiguration(std::string("Red"));
    const BrickBaseMaterials& base = world->BaseMaterials();
    // One row per kind. The four pointers are compared by address, so an equal copy of the right
    // material would fail.
    struct Case {
        Brick* brick;
        const Material* material;
        const Material* alpha;
        const Material* original;
        const Material* overlay;
        const char* error; // logged by the four calls, or empty
    };
    // The three components share one object and are never configured, as the material getters are
    // the only brick methods needed here.
    GameObject& object = Make("Bricks");
    const Case cases[] = {
        {&object.AddComponent<Brick>(), &red.GetBrickMaterial(), &red.GetAlphaBrickMaterial(), &base.brickMaterial,
         &base.brickMaterialZTestAlways, ""},
        {&object.AddComponent<BrickExplosive>(), &red.GetExplosiveBrickMaterial(), nullptr, &base.explosiveBrickMaterial,
         nullptr, "[BrickExplosive.GetOriginalBrickMaterial_ZTestAlways] Not implemented"},
        {&object.AddComponent<BrickNeon>(), nullptr, nullptr, nullptr, nullptr,
         "[BrickNeon.GetBrickMaterialTemplate] Not implemented"},
    };
    for (const Case& c : cases) {
        // Cleared for each row so that errors of the kind before are not counted again.
        log.Clear();
        EXPECT_EQ(c.brick->GetBrickMaterialTemplate(red), c.material) << c.error;
        EXPECT_EQ(c.brick->GetAlphaBrickMaterialTemplate(red), c.alpha) << c.error;
        EXPECT_EQ(c.brick->GetOriginalBrickMaterial(), c.original) << c.error;
        EXPECT_EQ(c.brick->GetOriginalBrickMaterial_ZTestAlways(), c.overlay) << c.error;
        // Read before the copy is asked for its material, so that call cannot add to the errors
        // compared here. BrickNeon returns null four times but logs only once.
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        EXPECT_EQ(errors, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
        // A copy keeps its kind's sources.
        const std::unique_ptr<Component> copy = c.brick->Clone();
        EXPECT_EQ(static_cast<Brick&>(*copy).GetOriginalBrickMaterial(), c.original);
    }
}

} // namespace
} // namespace kelvane
