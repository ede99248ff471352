#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/BrickGridLayout.h"
#include "core/BrickSpawnAnimation.h"
#include "core/LevelCameras.h"
#include "core/LevelLayoutLinks.h"
#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

class Brick;
class BrickConfiguration;
class GameManager;

// The play field of a level start: the boundary walls, the particle destroyer below the screen, the
// paddle, and the level's brick grid fitted to the screen (BrickGridLayout), with its teleporters and
// its fly-in animation; plus the pools and the texture preload of the level's bricks. One per play
// scene, made with the scene; the game manager (same folder) calls it at the level start.
class LevelLayout : public Singleton<LevelLayout> {
public:
    static constexpr float PARTICLE_DESTROYER_BOTTOM_MARGIN = 1.0f; // world units below the screen
    static constexpr float PARTICLE_DESTROYER_WIDTH = 1.0f;
    static constexpr const char* LAYER_BRICKS = "Bricks";
    static constexpr const char* TEXTURE_PRELOAD_NAME = "TexturePreload";
    static constexpr int TEXTURE_PRELOAD_FRAMES = 2;
    // Where preloaded copies are drawn once, out of sight (world units).
    static constexpr float TEXTURE_PRELOAD_POSITION = -100.0f;

    // One camera of the fly-in: its layer (named after the camera) and whether it is busy.
    struct BrickAnimationCamera {
        std::string name;
        int layer = 0;
        bool isInUse = false;
        glm::vec3 restPosition{0.0f, 0.0f, -10.0f};
        glm::vec3 position{0.0f, 0.0f, -10.0f};
        glm::vec3 eulerAngles{0.0f};
    };

    // ---- scene data ----
    std::string boundaryWallTemplate = "BoundaryWall";
    float boundaryWallWidth = 1.0f; // world units
    std::string paddleTemplate = "Paddle";
    float paddleBottomSpacer_ScreenHeightProportion = 0.1625f;
    static constexpr const char* TELEPORTER_TEMPLATE = "Teleporter";
    std::string teleporterTemplate = TELEPORTER_TEMPLATE;
    std::string textureLoaderTemplate = "TextureLoader";
    // Height of the boundary line (top of the ball area and of the brick grid) below the screen's top
    // edge, leaving the HUD its room (world units).
    static constexpr float BOUNDARY_LINE_TOP_MARGIN = 2.0f; // world units below the screen's top
    float boundaryLineTopMargin = BOUNDARY_LINE_TOP_MARGIN;
    std::vector<BrickSpawnAnimationParameters> brickSpawnAnimationPresets;
    std::vector<BrickAnimationCamera> brickAnimationCameras;

    // The template a brick of this configuration is copied from: the preset's moving variant for a
    // brick with a movement. The level tool checks the catalogue's bricks against it too.
    static const std::string& BrickTemplateName(const BrickConfiguration& configuration);
    static void LogMissingBrickTemplate(const std::string& name, int rowIndex, int columnIndex);
    static void LogMissingTeleporterTemplate(const std::string& name);

    LevelLayout();
    LevelLayout(const LevelLayout&) = delete;

    void Awake() override;

    // ---- queries ----
    glm::vec3 GetPaddleSpawnPosition() const;
    float GetBallAreaTopBoundaryLine() const;
    // Lowest height a brick may reach: room for a giant ball above the paddle (cached per level).
    float GetBricksMinY();
    int GetMaxBrickRows(int columns, const LevelData::Level& level);
    bool IsBrickAnimationInProgress() const { return m_animationCamerasActive; }
    GameObject* paddle() const { return m_paddle.get(); }
    GameObject* particleDestroyer() const { return m_particleDestroyer.get(); }
    const std::vector<Ref<GameObject>>& walls() const { return m_walls; }
    const std::vector<Ref<GameObject>>& teleporters() const { return m_teleporters; }
    std::optional<int> chosenPreset() const { return m_chosenPreset; }

    // ---- level start ----
    void SetAnimationCamerasActive(bool active);
    void StartTexturePreload();
    void CreatePools(const LevelData::Level* level);
    // Walls, destroyer, paddle, then the brick grid, whose fly-in ends with `onSpawnAnimationFinished`.
    void BuildLevel(LevelData::Level* level, std::function<void()> onSpawnAnimationFinished);

    // Spawns and registers one brick, inactive until its fly-in; null (logged) when its template is missing.
    Brick* SpawnBrick(const BrickConfiguration& configuration, const glm::vec3& position, float scale, float rotation,
                      const glm::vec3& scaledBounds, int rowIndex, int columnIndex);

private:
    class GridCells;
    // The scene's fly-in cameras, when it has them, replace the list of the scene data.
    void TakeAnimationCameras();
    void SpawnBoundaryWalls();
    void PlaceParticleDestroyer();
    void SpawnPaddle();
    void SpawnBricksTemplate(LevelData::Level& level);
    BrickPlayField PlayField();
    GameObject* BrickContainer() const;
    GameManager* Manager() const;

    static Sequence StartBrickSpawnAnimation(Ref<LevelLayout> self);
    static Sequence FlyIn(Ref<LevelLayout> self, std::vector<Ref<Brick>> bricks, int camera);
    static Sequence TexturePreload(Ref<LevelLayout> self);
    static void ShowAtOnce(const std::vector<Ref<Brick>>& bricks);
    static bool AllInvisible(const std::vector<Ref<Brick>>& bricks);
    int FreeCamera() const;
    void FinishSpawnAnimation();

    float m_bricksMinY = 0.0f;
    bool m_bricksMinYSet = false;
    bool m_animationCamerasActive = false;
    std::optional<int> m_chosenPreset;
    BrickSpawnAnimationParameters m_parameters;
    LevelCameras::AnimationCameras m_flyInCameras; // the scene's cameras that follow brickAnimationCameras
    std::function<void()> m_onSpawnAnimationFinished;
    Ref<GameObject> m_paddle;
    Ref<GameObject> m_particleDestroyer;
    std::vector<Ref<GameObject>> m_walls;
    std::vector<Ref<GameObject>> m_teleporters;
    std::vector<Ref<GameObject>> m_preloaded;
};

} // namespace kelvane
