#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "BrickFixtures.h"
#include "core/BoundaryWall.h"
#include "core/Brick.h"
#include "core/BrickTemplates.h"
#include "core/GameManager.h"
#include "core/LevelLayout.h"
#include "core/Teleporter.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "foundation/ServiceSlot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Transform.h"
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"
#include "support/GameDataFolder.h"
#include "support/PhysicsFixture.h"
#include "support/RunFixture.h"

namespace kelvane {
namespace {

struct PlaySpy : LevelLayoutLinks::Play {
    void SetSpeedAccelerationMultiplier(float m) override { multiplier = m; }
    float multiplier = 0.0f;
};

// The run's folders, made before the run: the level each test starts is the data manager's catalogue.
struct LevelFolder {
    test::GameDataFolder data;
};

class LevelLayoutTest : protected LevelFolder, public test::RunFixture {
protected:
    LevelLayoutTest() : RunFixture(data.Options())
    {
        run->tagsAndLayers().SetLayerName(8, "Bricks");
        for (int i = 1; i <= 4; ++i) {
            run->tagsAndLayers().SetLayerName(19 + i, "BrickAnimation" + std::to_string(i));
        }
        play = std::make_shared<PlaySpy>();
        ServiceSlot<LevelLayoutLinks::Play>::Set(play);
        BrickTemplates::Register(run->templates());
        GameManager::SetCurrentLevel(1, 1);
    }

    // A screen of `width` x `height` pixels as the play scene has it: an orthographic main camera 8 units
    // high at z = -10 below "Cameras", measured by the scene's screen controller (9 units wide at 9:16 and
    // narrower, 16 units high on wider screens). A screen built before is taken down first.
    void UseScreen(int width, int height)
    {
        if (screenObjects[0].get()) {
            for (Ref<GameObject>& object : screenObjects) {
                if (GameObject* built = object.get()) {
                    Destroy(*built);
                }
            }
            Frames(1);
        }
        Screen::SetSize(*run, width, height);
        GameObject& cameras = Make("Cameras");
        GameObject& mainObject = scene().CreateObject("Main Camera", &cameras.transform());
        mainObject.SetTag("MainCamera");
        mainObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        Camera& main = mainObject.AddComponent<Camera>();
        main.orthographic = true;
        main.orthographicSize = 8.0f;
        GameObject& controller = Make("ScreenController");
        controller.AddComponent<ScreenController>();
        screenObjects = {cameras.ref(), controller.ref()};
    }

    // The play scene: a layout with `presets` (the default ones when null), then the game manager with
    // the small brick tables, through its first frame. The level is the catalogue's only one, which the
    // data manager reads once per run, as it is made.
    GameManager& StartLevel(const std::string& levelMembers,
                            const std::vector<BrickSpawnAnimationParameters>* presets = nullptr)
    {
        const std::string catalogue = test::OneLevelText(levelMembers);
        if (DataManager::IsInstanced()) {
            EXPECT_EQ(DataManager::instance()->levelDataText(), catalogue) << "one catalogue per run";
        } else {
            data.WriteCatalogue(catalogue);
        }
        LevelLayout& layout = *LevelLayout::instance();
        if (presets) {
            layout.brickSpawnAnimationPresets = *presets;
        }
        GameObject& object = Make("GameManager");
        object.SetActive(false);
        GameManager& manager = object.AddComponent<GameManager>();
        std::vector<BrickPreset> presetsTable = test::SmallPresets();
        manager.brickPresets = presetsTable;
        manager.brickColorConfiguration = test::SmallColors();
        object.SetActive(true);
        Frames(1);
        return manager;
    }

    static std::string Row(int columns, int value = 1)
    {
        std::string row = "[";
        for (int c = 0; c < columns; ++c) {
            row += (c ? "," : "") + std::to_string(value);
        }
        return row + "]";
    }

    std::shared_ptr<PlaySpy> play;
    std::array<Ref<GameObject>, 2> screenObjects;
};

TEST_F(LevelLayoutTest, WallsDestroyerAndGridFitTheScreen)
{
    UseScreen(1080, 1920);
    GameManager& manager = StartLevel(R"("bricks":[{"color":"Red"}],"dynamicColumns":1,"dynamicColumnsRestriction":1,)"
                                      R"("verticalAlign":0,"layout":[)" + Row(12) + "," + Row(12) + "]");
    LevelLayout& layout = *LevelLayout::instance();

    // Walls just outside the screen and above the boundary line; the destroyer below the screen.
    ASSERT_EQ(layout.walls().size(), 3u);
    const float top = layout.GetBallAreaTopBoundaryLine();
    const GameObject& left = *layout.walls()[0].get();
    EXPECT_EQ(left.GetComponent<BoundaryWall>()->GetEdge(), WallEdge::Left);
    EXPECT_EQ(left.transform().position(), glm::vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_EQ(left.transform().localScale(), glm::vec3(1.0f, 16.0f, 1.0f));
    const GameObject& topWall = *layout.walls()[2].get();
    EXPECT_EQ(topWall.GetComponent<BoundaryWall>()->GetEdge(), WallEdge::Top);
    EXPECT_EQ(topWall.transform().position(), glm::vec3(0.0f, top + 0.5f, 0.0f));
    EXPECT_EQ(topWall.transform().localScale(), glm::vec3(11.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(manager.paddleTouchAreaMinimumPosY, top - 1.0f);
    EXPECT_EQ(layout.particleDestroyer()->transform().position(), glm::vec3(0.0f, -9.5f, 0.0f));
    EXPECT_EQ(layout.particleDestroyer()->transform().localScale(), glm::vec3(18.0f, 1.0f, 10.0f));

    // 12 columns at 9:16 drop 3 and keep an odd 9; every brick is one ninth of the screen wide,
    // the top row touching the boundary line (top alignment), and waits for its fly-in.
    const auto& bricks = manager.GetSpawnedBricksList();
    ASSERT_EQ(bricks.size(), 18u);
    const Brick& first = *bricks.front().get();
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_NEAR(first.GetCollider()->bounds().size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(first.GetCollider()->bounds().max().y, top, 1e-4f);
    EXPECT_NEAR(first.GetCollider()->bounds().min().x, -4.5f, 1e-4f);
    EXPECT_NEAR(bricks[8].get()->GetCollider()->bounds().max().x, 4.5f, 1e-4f);
    EXPECT_TRUE(layout.IsBrickAnimationInProgress());

    Frames(120);
    EXPECT_FALSE(layout.IsBrickAnimationInProgress());
    EXPECT_TRUE(manager.isGameStarted());
    for (const Ref<Brick>& brick : bricks) {
        EXPECT_TRUE(brick.get()->gameObject().activeSelf());
        EXPECT_EQ(brick.get()->gameObject().layer(), 8); // back on "Bricks" after the fly-in
    }
    ASSERT_TRUE(layout.chosenPreset());
    EXPECT_EQ(SettingsManager::instance()->lastBrickSpawnAnimationPreset(), *layout.chosenPreset());
}

TEST_F(LevelLayoutTest, WiderScreensKeepColumnsAndSpeedUpTheBalls)
{
    struct Case {
        int width;
        int height;
        std::size_t bricks; // of one row of 12
        float multiplier;   // 0: not set
    };
    const Case cases[] = {
        {1080, 2340, 9, 0.0f},             // narrower than 9:16: like 9:16
        {1536, 2048, 12, 0.75f / 0.5625f}, // 3:4 keeps every column
    };
    for (const Case& c : cases) {
        UseScreen(c.width, c.height);
        play->multiplier = 0.0f;
        GameManager& manager = StartLevel(R"("bricks":[{"color":"Red"}],"dynamicColumns":1,"dynamicColumnsRestriction":1,)"
                                          R"("layout":[)" + Row(12) + "]");
        EXPECT_EQ(manager.GetSpawnedBricksList().size(), c.bricks) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(play->multiplier, c.multiplier) << c.width << "x" << c.height;
        Destroy(manager.gameObject());
        Destroy(LevelLayout::instance()->gameObject());
        Frames(1);
    }
}

TEST_F(LevelLayoutTest, WithoutSpawnPresetsTheBricksAreShownAtOnce)
{
    UseScreen(1080, 1920);
    const std::vector<BrickSpawnAnimationParameters> none;
    GameManager& manager = StartLevel(R"("bricks":[{"color":"Red"}],"layout":[[1,1,1]])", &none);
    Frames(3);
    EXPECT_TRUE(log.Contains("[StartBrickSpawnAnimation] No brick spawn animation presets: the bricks are shown at once"));
    EXPECT_TRUE(manager.isGameStarted());
    for (const Ref<Brick>& brick : manager.GetSpawnedBricksList()) {
        EXPECT_TRUE(brick.get()->gameObject().activeSelf());
    }
}

TEST_F(LevelLayoutTest, TeleportersGetTheirOffsetAcrossDroppedColumns)
{
    UseScreen(1080, 1920);
    // Columns 4 and 5 (custom list) drop on 9:16 with 8 columns: 2 dropped; the teleporter in column 2
    // goes 3 columns right across both, so it moves one brick width.
    GameManager& manager = StartLevel(R"("bricks":[{"color":"Red"}],"dynamicColumnsCustom":[4,5],"teleporters":[{"x":3,"y":0}],)"
               R"("layout":[[1,1,100,1,1,1,1,1]])");
    ASSERT_EQ(LevelLayout::instance()->teleporters().size(), 1u);
    const GameObject& teleporter = *LevelLayout::instance()->teleporters()[0].get();
    const float brickWidth = 9.0f / 6.0f;
    ASSERT_NE(teleporter.GetComponent<Teleporter>(), nullptr);
    EXPECT_NEAR(teleporter.GetComponent<Teleporter>()->destinationOffset().x, brickWidth, 1e-4f);
    // Centred on its cell, under the brick container.
    EXPECT_NEAR(teleporter.transform().position().x, -4.5f + 2.5f * brickWidth, 1e-4f);
    EXPECT_EQ(teleporter.transform().parent(), &manager.brickContainer()->transform());
}

// A ball that hands its contacts to the brick it meets, as the game's balls do.
class HittingBall : public Cloneable<HittingBall> {
public:
    void OnCollisionEnter(const Collision& collision) override
    {
        if (Brick* brick = collision.gameObject->GetComponentInParent<Brick>()) {
            const BrickHitBall ordinary{};
            brick->OnHit(&ordinary, collision.GetContact(0).point, false);
        }
    }
};

TEST_F(LevelLayoutTest, ABallContactReachesTheBrickAndOnlyItsMeshAnimates)
{
    UseScreen(1080, 1920);
    GameManager& manager = StartLevel(R"("bricks":[{"colors":["Red","Blue","Green"]}],"layout":[[0,1,0]])");
    Frames(120);
    Brick& brick = *manager.GetSpawnedBricksList().front().get();
    const Bounds rest = brick.GetCollider()->bounds();

    GameObject& ball = Make("Ball");
    ball.transform().SetPosition({rest.center.x, rest.min().y - 1.0f, 0.0f});
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetGravityScale(0.0f);
    ball.AddComponent<SphereCollider>().radius = 0.15f;
    ball.AddComponent<HittingBall>();
    body.SetVelocity({0.0f, 10.0f, 0.0f});
    Frames(12);

    EXPECT_EQ(brick.GetHealthPoints(), 2);
    EXPECT_EQ(manager.comboCount(), 1);
    EXPECT_TRUE(brick.IsColorChangeRunning());
    // The collider never grows with the swell.
    const Bounds during = brick.GetCollider()->bounds();
    EXPECT_EQ(during.size(), rest.size());
    EXPECT_GT(brick.GetRendererTransform().localScale().x, 1.0f);
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

TEST_F(LevelLayoutTest, KindsLookAndLeaveWhatTheirPresetSays)
{
    UseScreen(1080, 1920);
    // A two-life standard brick, an explosive brick and an unbreakable one.
    GameManager& manager = StartLevel(R"("bricks":[{"colors":["Red","Blue"]},{"type":"Explosive","color":"Green"},)"
                                      R"({"type":"Unbreakable","color":"Blue"}],"layout":[[1,2,3]])");
    Frames(120);
    auto bricks = manager.GetSpawnedBricksList();
    ASSERT_EQ(bricks.size(), 3u);
    Brick& standard = *bricks[0].get();
    Brick& explosive = *bricks[1].get();
    Brick& unbreakable = *bricks[2].get();

    // Each is drawn in its own colour's material: the 3D brick in the brick material, the explosive one
    // in the explosive material.
    EXPECT_EQ(standard.shownMaterial(), &manager.GetBrickColorConfiguration(std::string("Red"))->GetBrickMaterial());
    ASSERT_NE(standard.GetRenderer(), nullptr);
    EXPECT_EQ(&standard.GetRenderer()->material(), standard.shownMaterial());
    EXPECT_EQ(explosive.shownMaterial(),
              &manager.GetBrickColorConfiguration(std::string("Green"))->GetExplosiveBrickMaterial());

    // An energy ball makes triggers of every brick's collider, and solid again afterwards.
    manager.EnableBricksCollisions(false);
    EXPECT_TRUE(standard.GetCollider()->isTrigger);
    EXPECT_FALSE(standard.isCollisionEnabled());
    manager.EnableBricksCollisions(true);
    EXPECT_FALSE(unbreakable.GetCollider()->isTrigger);

    // The 3D brick shatters into pooled fragments in its last colour.
    const BrickHitBall ordinary{};
    standard.OnHit(&ordinary, standard.transform().position(), false);
    Frames(30);
    standard.OnHit(&ordinary, standard.transform().position(), false);
    GameObject* fragmentsTemplate = run->templates().Get(BrickTemplates::FRAGMENTS);
    ObjectPool* fragments = PoolManager::instance()->GetPool(*fragmentsTemplate);
    ASSERT_NE(fragments, nullptr);
    EXPECT_EQ(fragments->allocatedCount() - fragments->freeCount(), 1u);
    EXPECT_EQ(manager.BricksDestroyed(), 1);
    EXPECT_EQ(manager.score(), 20 * 2); // 2 lives x 10, combo 2

    // Unbreakable: a normal ball only flashes it.
    unbreakable.OnHit(&ordinary, unbreakable.transform().position(), false);
    EXPECT_FALSE(unbreakable.IsBeingDestroyed());
    // Fragments fade and return to their pool.
    Frames(90);
    EXPECT_EQ(fragments->allocatedCount(), fragments->freeCount());
}

} // namespace
} // namespace kelvane
