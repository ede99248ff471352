// The game manager's explosions and switches, and the pulse of its invisible bricks.
#include <gtest/gtest.h>

#include <cmath>

#include "GameManagerFixture.h"

namespace kelvane {
namespace {

using namespace game_manager_test;

TEST_F(GameManagerTest, PressingTheLastSwitchOfADefinitionBlowsUpAllOfItOnly)
{
    // The main camera below "Cameras", as the play scene has it, for the screen controller to shake.
    GameObject& mainCamera = scene().CreateObject("Main Camera", &Make("Cameras").transform());
    mainCamera.SetTag("MainCamera");
    mainCamera.AddComponent<Camera>().orthographic = true;
    ScreenController& screen = *ScreenController::instance();
    GameManager& manager = StartLevel();
    const BrickHitBall ball{};
    std::vector<Ref<Brick>> pressed;
    for (int i = 0; i < 3; ++i) {
        pressed.push_back(PlaceBrick(manager, "Switch", 2, 7, {2.0f * i, 0.0f, 0.0f}));
    }
    const Ref<Brick> other = PlaceBrick(manager, "Switch", 2, 8, {0.0f, 4.0f, 0.0f});
    const Ref<Brick> wall = PlaceBrick(manager, "Unbreakable", 1, 9, {0.0f, 8.0f, 0.0f});

    pressed[0]->OnHit(&ball, {}, false);
    pressed[1]->OnHit(&ball, {}, false);
    EXPECT_TRUE(pressed[1]->IsSwitchActivated());
    EXPECT_FALSE(Gone(pressed[0]) || Gone(pressed[1]));
    EXPECT_FALSE(manager.IsSwitchDetonationExecuted());

    pressed[2]->OnHit(&ball, {}, false);
    for (const Ref<Brick>& button : pressed) {
        EXPECT_TRUE(Gone(button));
    }
    EXPECT_FALSE(Gone(other));
    EXPECT_FALSE(other->IsSwitchActivated());
    EXPECT_FALSE(Gone(wall));
    EXPECT_TRUE(manager.IsSwitchDetonationExecuted());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"effect OnDetonateSwitch", "effect OnBrickExplode"}));
    EXPECT_TRUE(screen.isShaking());
    EXPECT_EQ(manager.comboCount(), 6); // three presses, three switches blown up
    EXPECT_FALSE(manager.IsGameOver()); // the switch of the other definition is left

    other->OnHit(&ball, {}, false); // the only one of its definition: pressing it is enough
    EXPECT_TRUE(Gone(other));
    EXPECT_TRUE(manager.IsLevelCleared());
    EXPECT_FALSE(Gone(wall));
}

TEST_F(GameManagerTest, ExplosiveBricksGoOffOneRingEveryExplosionDelay)
{
    GameManager& manager = StartLevel();
    std::vector<Ref<Brick>> row;
    for (int i = 0; i < 4; ++i) {
        row.push_back(PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {1.0f * i, 0.0f, 0.0f}));
    }
    // Within reach of the last one: an explosion takes unbreakable bricks and switches too.
    const Ref<Brick> wall = PlaceBrick(manager, "Unbreakable", 1, 4, {3.0f, 1.0f, 0.0f});
    const Ref<Brick> button = PlaceBrick(manager, "Switch", 3, 5, {4.0f, 0.0f, 0.0f});
    const Ref<Brick> far = PlaceBrick(manager, "Standard", 1, 6, {0.0f, 6.0f, 0.0f});

    const BrickHitBall ball{};
    row[0]->OnHit(&ball, {}, false);
    // The brick hit explodes at once; its neighbour goes with it and queues its own explosion.
    EXPECT_TRUE(Gone(row[0]) && Gone(row[1]));
    EXPECT_FALSE(Gone(row[2]));
    EXPECT_EQ(manager.PendingBrickExplosions(), 1);
    // The explosive brick's own hit sound and one for the explosion.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"effect OnBrickExplode", "effect OnBrickExplode"}));

    Frames(10); // 0.167 s
    EXPECT_FALSE(Gone(row[2]));
    Frames(1); // 0.183 s
    EXPECT_TRUE(Gone(row[2]));
    EXPECT_FALSE(Gone(row[3]));
    Frames(9); // 0.333 s
    EXPECT_FALSE(Gone(row[3]));
    Frames(2); // 0.367 s
    EXPECT_TRUE(Gone(row[3]));
    EXPECT_FALSE(Gone(wall));
    Frames(12); // 0.567 s: the last explosive brick has gone off
    EXPECT_TRUE(Gone(wall));
    EXPECT_TRUE(Gone(button));
    EXPECT_FALSE(Gone(far));
    EXPECT_EQ(manager.PendingBrickExplosions(), 0);
    // The hit's own sound and one explosion sound per explosion, three.
    EXPECT_EQ(Sounds(), std::vector<std::string>(1 + 3, "effect OnBrickExplode"));
    EXPECT_FALSE(manager.IsSwitchDetonationExecuted());
}

TEST_F(GameManagerTest, AClearByAnExplosionRecordsEveryPointShown)
{
    GameManager& manager = StartLevel();
    const Ref<Brick> explosive = PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {0.0f, 0.0f, 0.0f});
    const Ref<Brick> last = PlaceBrick(manager, "Standard", 1, 6, {1.0f, 0.0f, 0.0f});

    const BrickHitBall ball{};
    explosive->OnHit(&ball, {}, false);
    ASSERT_TRUE(Gone(last));
    ASSERT_TRUE(manager.IsLevelCleared());
    Frames(2);
    ASSERT_EQ(Clears(), 1);
    // The explosive brick is scored after the brick its blast took; its points are in the record too.
    EXPECT_NE(Recorded(1, 1).find(" score " + std::to_string(manager.score()) + " "), std::string::npos)
        << Recorded(1, 1) << " against " << manager.score();
    EXPECT_GT(manager.score(), 0);
}

TEST_F(GameManagerTest, ADelayedExplosionDueAfterTheGameIsOverDoesNothing)
{
    GameManager& manager = StartLevel();
    const Ref<Brick> first = PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {0.0f, 0.0f, 0.0f});
    const Ref<Brick> second = PlaceBrick<ExplosiveTestBrick>(manager, "Explosive", 1, 3, {1.0f, 0.0f, 0.0f});
    const Ref<Brick> third = PlaceBrick(manager, "Standard", 1, 6, {2.0f, 0.0f, 0.0f});

    const BrickHitBall ball{};
    first->OnHit(&ball, {}, false);
    ASSERT_TRUE(Gone(second));
    manager.SetGameOver(GameManager::GameOver::LevelFailed);
    Frames(20);
    EXPECT_FALSE(Gone(third));
    EXPECT_EQ(manager.PendingBrickExplosions(), 0);
}

TEST_F(GameManagerTest, AFireballBlastOfPlainBricksIsSilentAndDoesNotSpread)
{
    GameManager& manager = StartLevel();
    std::vector<Ref<Brick>> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(PlaceBrick(manager, "Standard", 3, 1, {1.0f * i, 0.0f, 0.0f}));
    }
    BrickHitBall fireball{};
    fireball.fireball = true;
    row[0]->OnHit(&fireball, {}, false);
    Frames(20);
    EXPECT_TRUE(Gone(row[0]) && Gone(row[1]));
    EXPECT_FALSE(Gone(row[2]));
    // Only the fireball's own hit sound: the blast adds none.
    EXPECT_EQ(Sounds(), std::vector<std::string>{"effect OnBrickExplode"});
}

TEST_F(GameManagerTest, BricksAFireballDestroysBurstIntoTheFireballParticles)
{
    GameManager& manager = StartLevel();
    BrickTemplates::Register(run->templates());
    manager.fireballHitParticles = run->templates().Get(BrickTemplates::FIREBALL_HIT_PARTICLES)->ref();
    const Ref<Brick> brick = PlaceBrick(manager, "Standard", 1, 1, {0.0f, 0.0f, 0.0f});
    brick->CreatePools();
    const auto* pool =
        dynamic_cast<const ParticleSystemPool*>(PoolManager::instance()->GetPool(*manager.fireballHitParticles));
    ASSERT_NE(pool, nullptr);
    BrickHitBall fireball{};
    fireball.fireball = true;
    brick->OnHit(&fireball, {}, false);
    EXPECT_EQ(pool->pendingCount(), 1u) << "the burst plays where the brick was";
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

using namespace game_manager_test;

TEST(InvisibleBricksPulse, RisesToItsPeakAndFallsBack)
{
    // One rise takes 0.67 / 0.875 = 0.7657 s.
    EXPECT_FLOAT_EQ(InvisibleBricksPulse::AlphaAt(0.0f), 0.0f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(0.7657f), 0.67f, 1e-4f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(1.5314f), 0.0f, 1e-4f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(0.38285f), 0.335f, 1e-4f);
    EXPECT_NEAR(InvisibleBricksPulse::AlphaAt(1.5314f + 0.7657f), 0.67f, 1e-4f);
}

TEST_F(GameManagerTest, InvisibleBricksPulseOnceOnlyTheyAreLeftUntilTheLastOfAColourIsFound)
{
    GameObject& object = Make("GameManager");
    object.SetActive(false);
    GameManager& manager = object.AddComponent<GameManager>();
    manager.brickPresets = test::SmallPresets();
    manager.brickPresets.push_back({"Invisible", "Brick3D", "Brick3DDynamic", true, true, true, false});
    manager.brickColorConfiguration = test::SmallColors();
    object.SetActive(true);
    Frames(2);
    Ref<Brick> visible = PlaceBrick(manager, "Standard", 1, 1, {0.0f, 0.0f, 0.0f});
    Ref<Brick> first = PlaceBrick(manager, "Invisible", 1, 2, {2.0f, 0.0f, 0.0f});
    Ref<Brick> second = PlaceBrick(manager, "Invisible", 1, 2, {4.0f, 0.0f, 0.0f});
    PlaceBrick(manager, "Unbreakable", 1, 3, {-2.0f, 0.0f, 0.0f});
    EXPECT_TRUE(manager.HasInvisibleSpawnedBricks());
    EXPECT_FALSE(manager.IsShowingInvisibleBricks());
    EXPECT_FALSE(first->isRendererEnabled());

    // The last visible breakable brick goes: the invisible ones pulse at once, in one shared material.
    visible->OnHitByExplosion(visible->transform().position(), ExplosionHit::FireballIndirectHit);
    ASSERT_TRUE(manager.IsShowingInvisibleBricks());
    ASSERT_TRUE(first->HasAlphaMaterial());
    EXPECT_TRUE(first->isRendererEnabled());
    EXPECT_EQ(first->shownMaterial(), second->shownMaterial());
    Material* shared = first->GetAlphaBrickMaterialTemplate();
    Frames(1);
    EXPECT_LT(shared->color.a, 0.05f);
    Frames(45); // 0.767 s: the peak
    EXPECT_NEAR(shared->color.a, 0.67f, 0.02f);
    EXPECT_EQ(glm::vec3(shared->color), glm::vec3(1.0f, 0.0f, 0.0f)) << "the colour is kept";

    // Finding one of the two keeps the pulse on the other; finding the second ends it.
    const BrickHitBall ball;
    first->OnHit(&ball, first->transform().position(), false);
    EXPECT_FALSE(first->isInvisible());
    EXPECT_TRUE(manager.IsShowingInvisibleBricks());
    second->OnHit(&ball, second->transform().position(), false);
    EXPECT_FALSE(manager.IsShowingInvisibleBricks());
    EXPECT_FALSE(manager.HasInvisibleSpawnedBricks());
    const float stopped = shared->color.a;
    Frames(10);
    EXPECT_FLOAT_EQ(shared->color.a, stopped) << "the pulse sequence has ended";
}

} // namespace
} // namespace kelvane
