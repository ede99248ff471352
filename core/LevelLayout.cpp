/*
 * Builds the field of a level at its start and then shows its bricks by a camera fly-in.
 * BuildLevel drives it: it places walls, particle destroyer and paddle, lets the grid walk call
 * back into GridCells to spawn inactive bricks and coloured teleporters, and starts the fly-in
 * sequence. That sequence hands groups of bricks to a small set of cameras, whose isInUse flags
 * are the shared state that paces it. Wall, paddle and brick positions derive from the same screen
 * measures, so they agree with each other. The sequences hold the layout by Ref and test it again
 * after their waits, since it can go away between frames.
 */
#include "core/LevelLayout.h"

#include <algorithm>

#include "core/BoundaryWall.h"
#include "core/Brick.h"
#include "progress/BrickConfiguration.h"
#include "core/BrickMovementsController.h"
#include "core/LevelPools.h"
#include "progress/BrickPreset.h"
#include "core/GameManager.h"
#include "core/Teleporter.h"
#include "foundation/ServiceSlot.h"
#include "platform/physics/BoxCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/Renderer.h"
#include "progress/SettingsManager.h"

namespace kelvane {

namespace {
using Links = LevelLayoutLinks;

// GLM takes w first in this constructor, so this is the identity rotation.
constexpr glm::quat NO_ROTATION{1.0f, 0.0f, 0.0f, 0.0f};
} // namespace

// The grid walk's view of the level: cells resolved against the brick tables, bricks and teleporters
// spawned under the container.
class LevelLayout::GridCells final : public BrickGridLayout::Cells {
public:
    // Keeps references only: layout, level and tables have to outlive the walk that uses this
    // object.
    GridCells(LevelLayout& layout, LevelData::Level& level, const BrickTables& tables)
        : m_layout(layout), m_level(level), m_tables(tables)
    {
    }

    // Keeps the resolved configuration for PlaceBrick, which is not given one. The walk therefore
    // has to place a cell's brick before it resolves the next cell. An empty result means the cell
    // holds no brick.
    std::optional<float> ResolveBrick(int row, int column) override
    {
        m_resolved = m_level.GetBrickConfiguration(row, column, m_tables);
        if (!m_resolved) {
            return std::nullopt;
        }
        return m_resolved->rotation;
    }
    const LevelData::Teleporter* ResolveTeleporter(int row, int column) override
    {
        return m_level.GetTeleporterConfiguration(row, column);
    }
    void PlaceBrick(const BrickGridLayout::BrickPlacement& placement) override
    {
        if (!m_resolved) {
            return;
        }
        // The configuration's own scale comes on top of the one that fits the grid to the screen.
        // Size and bounds take the same factor, so a fitted scale of 0.8 and a factor of 1.5 give
        // a brick of scale 1.2 with bounds 1.5 times the placement's.
        const float factor = m_resolved->scale;
        m_layout.SpawnBrick(*m_resolved, glm::vec3(placement.position, 0.0f), placement.scale * factor,
                            placement.rotation, placement.bounds * factor, placement.row, placement.column);
    }
    void PlaceTeleporter(const BrickGridLayout::TeleporterPlacement& placement) override
    {
        TemplateLibrary& templates = m_layout.runtime().templates();
        if (!templates.IsRegistered(m_layout.teleporterTemplate)) {
            LogMissingTeleporterTemplate(m_layout.teleporterTemplate);
            return;
        }
        GameObject* prototype = templates.Get(m_layout.teleporterTemplate);
        GameObject* container = m_layout.BrickContainer();
        if (!prototype) {
            return;
        }
        GameObject& teleporter = Instantiate(*prototype, glm::vec3(placement.position, 0.0f), NO_ROTATION);
        if (container) {
            // Parented before the container is moved to its final height, so that the teleporter
            // moves along with the bricks.
            teleporter.transform().SetParent(&container->transform(), true);
        }
        if (Teleporter* component = teleporter.GetComponent<Teleporter>()) {
            // The exit is given as an offset from the teleporter, not as a point in the world.
            component->SetDestinationOffset(placement.offset);
            // Each teleporter and its exit in a colour of their own, so the linked ends read together.
            component->SetColor(Teleporter::PaletteColor(static_cast<int>(m_layout.m_teleporters.size())));
        }
        m_layout.m_teleporters.push_back(teleporter.ref());
    }

private:
    LevelLayout& m_layout;
    LevelData::Level& m_level;
    const BrickTables& m_tables;
    std::optional<BrickConfiguration> m_resolved;
};

// Fills the scene data with defaults. The four cameras made here stand in until
// TakeAnimationCameras finds cameras in the scene; their names matter, because Awake looks up each
// layer by name.
LevelLayout::LevelLayout()
{
    // The fly-ins the scene offers, for cameras resting 40 units from the play plane: rows slamming
    // down from close in front, rows meeting from the top and the bottom while tilting back, and bricks
    // turning in one by one.
    BrickSpawnAnimationParameters drop;
    drop.duration = 0.2f;
    drop.z = -14.0f;
    BrickSpawnAnimationParameters meet;
    meet.duration = 0.25f;
    meet.z = -24.0f;
    meet.rotation = {12.0f, 0.0f, 0.0f};
    meet.intercalateUpperAndLowerRows = true;
    BrickSpawnAnimationParameters spin;
    spin.duration = 0.12f;
    spin.z = -20.0f;
    spin.rotation = {0.0f, 0.0f, 90.0f};
    spin.useSingleBricksAnimation = true;
    brickSpawnAnimationPresets = {drop, meet, spin};
    for (int i = 1; i <= 4; ++i) {
        BrickAnimationCamera camera;
        camera.name = "BrickAnimation" + std::to_string(i);
        brickAnimationCameras.push_back(camera);
    }
}

// Resolves each camera's layer and puts the camera at rest. TakeAnimationCameras calls it again,
// because a replaced list starts without layers. A name without a layer is logged and falls back
// to layer 0, so that the fly-in still has a valid layer number to assign.
void LevelLayout::Awake()
{
    const TagsAndLayers& layers = runtime().tagsAndLayers();
    for (BrickAnimationCamera& camera : brickAnimationCameras) {
        camera.layer = layers.NameToLayer(camera.name);
        if (camera.layer < 0) {
            Log::Info("Error BAC01: Layer not found.");
            camera.layer = 0;
        }
        camera.position = camera.restPosition;
    }
}

void LevelLayout::TakeAnimationCameras()
{
    const std::vector<LevelCameras::AnimationCameras::Rest> found = m_flyInCameras.Cameras();
    // Without cameras in the scene the present list stays, with the layers it already has.
    if (found.empty()) {
        return;
    }
    brickAnimationCameras.clear();
    // The order is kept on purpose: FlyIn uses one index both for brickAnimationCameras and for
    // m_flyInCameras.SetPose, so entry i here has to describe the scene's camera i.
    for (const LevelCameras::AnimationCameras::Rest& rest : found) {
        BrickAnimationCamera camera;
        camera.name = rest.name;
        camera.restPosition = rest.position;
        brickAnimationCameras.push_back(camera);
    }
    Awake();
}

// Can be null, so the callers test it before use.
GameManager* LevelLayout::Manager() const { return GameManager::instance(); }

GameObject* LevelLayout::BrickContainer() const
{
    GameManager* manager = Manager();
    return manager ? manager->brickContainer() : nullptr;
}

// ---- measures ----

glm::vec3 LevelLayout::GetPaddleSpawnPosition() const
{
    const LevelCameras::ScreenMeasures screen = LevelCameras::Measures();
    // The spacer is a share of the screen height and measures up to the paddle's lower edge; half
    // the paddle's height then gives its centre. With a height of 20, yMin -10 and a paddle 0.5
    // high: 3.25 - 10 + 0.25 = -6.5.
    const float y = screen.height * paddleBottomSpacer_ScreenHeightProportion + screen.yMin +
                    Link<Links::PlayTemplates>().PaddleTemplateHeight() * 0.5f;
    return {0.0f, y, 0.0f};
}

float LevelLayout::GetBallAreaTopBoundaryLine() const
{
    // Both the top wall and the brick grid take their upper limit from here, so a changed margin
    // moves them together. With yMax 10 and the default margin of 2 the line lies at 8.
    return LevelCameras::Measures().yMax - boundaryLineTopMargin;
}

// Takes the spawn height of a ball of twice the template's radius and adds that doubled radius,
// which gives the top edge of such a ball. The result is kept after the first call, so the screen
// measures and the play templates have to be ready by then.
float LevelLayout::GetBricksMinY()
{
    if (!m_bricksMinYSet) {
        const Links::PlayTemplates& play = Link<Links::PlayTemplates>();
        const float r = play.BallTemplateRadius();
        m_bricksMinY = 2.0f * r + play.BallSpawnPosition(GetPaddleSpawnPosition(), 2.0f * r).y;
        m_bricksMinYSet = true;
    }
    return m_bricksMinY;
}

// Gathers what BrickGridLayout needs to fit a grid. GetMaxBrickRows and SpawnBricksTemplate both
// go through it, so the row limit and the spawned grid rest on the same measures.
BrickPlayField LevelLayout::PlayField()
{
    const LevelCameras::ScreenMeasures screen = LevelCameras::Measures();
    BrickPlayField field;
    field.screenWidth = screen.width;
    field.xMin = screen.xMin;
    field.cameraAspect = screen.cameraAspect;
    field.designAspect = screen.designAspect;
    field.topLine = GetBallAreaTopBoundaryLine();
    field.bricksMinY = GetBricksMinY();
    // The default preset's brick, unscaled: its collider is the size of what is drawn.
    field.brickSize = {1.0f, 0.5f, 0.5f};
    GameManager* manager = Manager();
    const BrickPreset* preset = manager ? manager->GetDefaultBrickPreset() : nullptr;
    TemplateLibrary& templates = runtime().templates();
    if (preset && templates.IsRegistered(preset->staticTemplate)) {
        if (GameObject* prototype = templates.Get(preset->staticTemplate)) {
            if (const auto* collider = prototype->GetComponent<BoxCollider>()) {
                // Multiplied axis by axis: a collider of 2 x 1 x 1 on a prototype scaled by 0.5
                // gives 1 x 0.5 x 0.5.
                field.brickSize = collider->size * prototype->transform().localScale();
            }
        }
    }
    return field;
}

int LevelLayout::GetMaxBrickRows(int columns, const LevelData::Level& level)
{
    return BrickGridLayout::GetMaxBrickRows(columns, level, PlayField());
}

// ---- level start ----

void LevelLayout::SetAnimationCamerasActive(bool active)
{
    // IsBrickAnimationInProgress answers with this flag. FinishSpawnAnimation lowers it; raising
    // it is up to the caller.
    m_animationCamerasActive = active;
    m_flyInCameras.SetActive(active);
}

// The order matters. The callback is stored first because a null level finishes at once, and the
// cameras are taken before the fly-in that needs their layers. The bricks are spawned before the
// manager is told, and the fly-in starts last, so its list holds what the manager has left.
void LevelLayout::BuildLevel(LevelData::Level* level, std::function<void()> onSpawnAnimationFinished)
{
    m_onSpawnAnimationFinished = std::move(onSpawnAnimationFinished);
    TakeAnimationCameras();
    SpawnBoundaryWalls();
    PlaceParticleDestroyer();
    SpawnPaddle();
    if (!level) {
        FinishSpawnAnimation();
        return;
    }
    SpawnBricksTemplate(*level);
    if (GameManager* manager = Manager()) {
        manager->OnBricksSpawned(); // a resumed level takes out what was destroyed before the fly-in
    }
    StartSequence(StartBrickSpawnAnimation(refAs<LevelLayout>()));
}

void LevelLayout::SpawnBoundaryWalls()
{
    TemplateLibrary& templates = runtime().templates();
    GameObject* prototype = templates.IsRegistered(boundaryWallTemplate) ? templates.Get(boundaryWallTemplate) : nullptr;
    if (!prototype) {
        Log::Error("[SpawnBoundaryWalls] Boundary wall template not found: " + boundaryWallTemplate);
        return;
    }
    const LevelCameras::ScreenMeasures screen = LevelCameras::Measures();
    // Each side wall is shifted outwards by half its width, so its inner face lies on the screen
    // edge: with xMin -5 and width 1 the left wall is centred at -5.5 and reaches from -6 to -5.
    // The top wall is two widths wider than the screen, which closes the corners above the side
    // walls. This assumes a wall template of unit size.
    const float w = boundaryWallWidth;
    const float top = GetBallAreaTopBoundaryLine();
    struct Wall {
        WallEdge edge;
        glm::vec3 position;
        glm::vec3 scale;
    };
    const Wall walls[] = {
        {WallEdge::Left, {screen.xMin - w * 0.5f, 0.0f, 0.0f}, {w, screen.height, 1.0f}},
        {WallEdge::Right, {screen.xMax + w * 0.5f, 0.0f, 0.0f}, {w, screen.height, 1.0f}},
        {WallEdge::Top, {0.0f, top + w * 0.5f, 0.0f}, {screen.width + 2.0f * w, w, 1.0f}},
    };
    for (const Wall& wall : walls) {
        GameObject& copy = Instantiate(*prototype, wall.position, NO_ROTATION);
        copy.transform().SetLocalScale(wall.scale);
        if (auto* component = copy.GetComponent<BoundaryWall>()) {
            component->SetEdge(wall.edge);
        }
        m_walls.push_back(copy.ref());
    }
    if (GameManager* manager = Manager()) {
        manager->paddleTouchAreaMinimumPosY = top - 1.0f;
    }
}

void LevelLayout::PlaceParticleDestroyer()
{
    GameObject* destroyer = m_particleDestroyer.get();
    // Created once and found again through its Ref on later calls; the position and scale below
    // are set each time, so they follow the current screen.
    if (!destroyer) {
        destroyer = &runtime().activeScene().CreateObject("ParticleDestroyer");
        destroyer->AddComponent<BoxCollider>().isTrigger = true;
        m_particleDestroyer = destroyer->ref();
    }
    const LevelCameras::ScreenMeasures screen = LevelCameras::Measures();
    // The margin is measured to the upper edge, hence the extra half width: with yMin -10 the
    // centre lies at -11.5. Twice the screen's width also catches what falls past the sides.
    destroyer->transform().SetPosition(
        {0.0f, screen.yMin - PARTICLE_DESTROYER_BOTTOM_MARGIN - PARTICLE_DESTROYER_WIDTH * 0.5f, 0.0f});
    destroyer->transform().SetLocalScale({2.0f * screen.width, PARTICLE_DESTROYER_WIDTH, 10.0f});
}

void LevelLayout::SpawnPaddle()
{
    TemplateLibrary& templates = runtime().templates();
    if (!templates.IsRegistered(paddleTemplate)) {
        Log::Warning("[SpawnPaddle] Paddle template not found: " + paddleTemplate);
        return;
    }
    if (GameObject* prototype = templates.Get(paddleTemplate)) {
        m_paddle = Instantiate(*prototype, GetPaddleSpawnPosition(), NO_ROTATION).ref();
    }
}

// Turns the level's cells into objects in one walk of the grid. Without a manager there are no
// brick tables to resolve cells against, so nothing is spawned.
void LevelLayout::SpawnBricksTemplate(LevelData::Level& level)
{
    GameManager* manager = Manager();
    if (!manager) {
        return;
    }
    Link<Links::Play>().SetPowerUpsRestriction(BrickGridLayout::PowerUpsRestriction(level));
    const BrickGridLayout grid(level, PlayField());
    // Empty unless the grid reports a multiplier; the speed acceleration is then left as it was.
    if (const auto multiplier = grid.columnsToRemove().accelerationMultiplier) {
        Link<Links::Play>().SetSpeedAccelerationMultiplier(*multiplier);
    }
    GridCells cells(*this, level, manager->brickTables());
    grid.Walk(cells);
    // Moved only after the walk. SpawnBrick adds the container's position but PlaceTeleporter does
    // not, so with the container already at height 3 a brick for height 1 would land at 4 and a
    // teleporter for height 1 would stay at 1. Only y changes.
    if (GameObject* container = BrickContainer()) {
        glm::vec3 position = container->transform().position();
        position.y = grid.ContainerHeight();
        container->transform().SetPosition(position);
    }
}

// The preset must not be null; SpawnBrick checks that first. The result refers to a string inside
// the preset, so it is valid only as long as the preset is.
const std::string& LevelLayout::BrickTemplateName(const BrickConfiguration& configuration)
{
    return configuration.movementData ? configuration.preset->dynamicTemplate : configuration.preset->staticTemplate;
}

void LevelLayout::LogMissingBrickTemplate(const std::string& name, int rowIndex, int columnIndex)
{
    Log::Error("[SpawnBrick] No brick template '" + name + "' for the brick at row " + std::to_string(rowIndex) +
               ", column " + std::to_string(columnIndex));
}

void LevelLayout::LogMissingTeleporterTemplate(const std::string& name)
{
    Log::Error("[SpawnBricksTemplate] Teleporter template not found: " + name);
}

Brick* LevelLayout::SpawnBrick(const BrickConfiguration& configuration, const glm::vec3& position, float scale,
                               float rotation, const glm::vec3& scaledBounds, int rowIndex, int columnIndex)
{
    GameManager* manager = Manager();
    // Null here comes without a log line, unlike a missing template below.
    if (!manager || !configuration.preset) {
        return nullptr;
    }
    const std::string& name = BrickTemplateName(configuration);
    TemplateLibrary& templates = runtime().templates();
    GameObject* prototype = templates.IsRegistered(name) ? templates.Get(name) : nullptr;
    // The prototype is tested for its Brick before copying, so a wrong template leaves no stray
    // object behind, and the copy's component can be dereferenced without a further test.
    Brick* prototypeBrick = prototype ? prototype->GetComponent<Brick>() : nullptr;
    if (!prototypeBrick) {
        LogMissingBrickTemplate(name, rowIndex, columnIndex);
        return nullptr;
    }
    // Placed relative to the container, which stands at height 0 while the grid is spawned.
    GameObject* container = BrickContainer();
    const glm::vec3 origin = container ? container->transform().position() : glm::vec3(0.0f);
    GameObject& object = Instantiate(*prototype, origin + position, NO_ROTATION);
    Brick& brick = *object.GetComponent<Brick>();
    // Configuration and grid cell are set before the brick is registered, so the manager receives
    // one that already knows what and where it is.
    brick.Configure(configuration, scale, rotation);
    brick.SetGridCell(rowIndex, columnIndex);
    manager->RegisterSpawnedBrick(brick);
    if (configuration.movementData) {
        // The movement gets the scaled bounds because the brick's real size depends on the fit to
        // the screen.
        BrickMovementsController::instance()->AddMovement(*configuration.movementData, brick, scaledBounds);
    }
    if (configuration.powerUpData) {
        brick.SetPowerUpToSpawn(configuration.powerUpData->type);
    }
    // Shown by the fly-in.
    object.SetActive(false);
    return &brick;
}

// ---- pools and preload ----

void LevelLayout::CreatePools(const LevelData::Level* level)
{
    // Pools depend on the level's content and the manager's brick tables, so without either none
    // are made.
    if (GameManager* manager = Manager(); level && manager) {
        LevelPools::Create(runtime().templates(), *level, manager->brickTables());
    }
}

void LevelLayout::StartTexturePreload() { StartSequence(TexturePreload(refAs<LevelLayout>())); }

// Puts one copy of each particle template and of the texture loader far outside the view for
// TEXTURE_PRELOAD_FRAMES frames, then destroys them. It is static and takes a Ref, like the other
// sequences here, so that it can notice when the layout is gone instead of holding a bare this.
Sequence LevelLayout::TexturePreload(Ref<LevelLayout> self)
{
    LevelLayout* layout = self.get();
    GameManager* manager = layout ? layout->Manager() : nullptr;
    if (!manager) {
        co_return;
    }
    TemplateLibrary& templates = layout->runtime().templates();
    const glm::vec3 out(TEXTURE_PRELOAD_POSITION, TEXTURE_PRELOAD_POSITION, 0.0f);
    for (GameObject* particles : LevelPools::ParticleTemplatesToPreload(templates, manager->brickTables())) {
        layout->m_preloaded.push_back(Instantiate(*particles, out, NO_ROTATION).ref());
    }
    if (templates.IsRegistered(layout->textureLoaderTemplate)) {
        if (GameObject* loader = templates.Get(layout->textureLoaderTemplate)) {
            // The renderer of the loader copy draws the ball trail's material once.
            GameObject& copy = Instantiate(*loader, out, NO_ROTATION);
            if (const Material* trail = Link<Links::PlayTemplates>().BallTrailMaterial()) {
                if (Renderer* renderer = copy.GetComponent<Renderer>()) {
                    renderer->ownMaterial = *trail;
                    renderer->SetSharedMaterial(nullptr);
                }
            }
            layout->m_preloaded.push_back(copy.ref());
        }
    }
    for (int i = 0; i < TEXTURE_PRELOAD_FRAMES; ++i) {
        co_await NextFrame();
    }
    if (LevelLayout* still = self.get()) {
        // Copies that have already gone leave an empty Ref and are skipped.
        for (Ref<GameObject>& copy : still->m_preloaded) {
            if (GameObject* object = copy.get()) {
                Destroy(*object);
            }
        }
        still->m_preloaded.clear();
    }
}

// ---- spawn animation ----

void LevelLayout::ShowAtOnce(const std::vector<Ref<Brick>>& bricks)
{
    for (const Ref<Brick>& brick : bricks) {
        if (Brick* b = brick.get()) {
            b->gameObject().SetActive(true);
        }
    }
}

// A brick that no longer exists counts as invisible, so a group of only such bricks, or an empty
// one, gives true.
bool LevelLayout::AllInvisible(const std::vector<Ref<Brick>>& bricks)
{
    return std::all_of(bricks.begin(), bricks.end(), [](const Ref<Brick>& brick) {
        const Brick* b = brick.get();
        return !b || b->isInvisible();
    });
}

// Index of the first camera not in use, or -1 when all are busy. FlyIn does nothing for -1, so
// StartBrickSpawnAnimation waits for a free camera first.
int LevelLayout::FreeCamera() const
{
    for (std::size_t i = 0; i < brickAnimationCameras.size(); ++i) {
        if (!brickAnimationCameras[i].isInUse) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void LevelLayout::FinishSpawnAnimation()
{
    SetAnimationCamerasActive(false);
    if (m_onSpawnAnimationFinished) {
        // Moved out and cleared before the call, so the callback runs once per level and can
        // itself start another BuildLevel without its new callback being wiped afterwards.
        auto finished = std::move(m_onSpawnAnimationFinished);
        m_onSpawnAnimationFinished = nullptr;
        finished();
    }
}

Sequence LevelLayout::StartBrickSpawnAnimation(Ref<LevelLayout> self)
{
    LevelLayout* layout = self.get();
    GameManager* manager = layout ? layout->Manager() : nullptr;
    if (!manager) {
        co_return;
    }
    // A copy of the list, because the sequence runs over many frames while bricks may leave the
    // manager's own. Bricks destroyed meanwhile show up as empty Refs.
    std::vector<Ref<Brick>> bricks = manager->GetSpawnedBricksList();
    SettingsManager& settings = *SettingsManager::instance();
    layout->m_chosenPreset = BrickSpawnAnimation::ChoosePreset(layout->brickSpawnAnimationPresets,
                                                               settings.lastBrickSpawnAnimationPreset(), layout->random());
    // An empty camera list has to be caught here: the step below divides by the number of cameras,
    // and the wait for a free one would not end.
    if (!layout->m_chosenPreset || layout->brickAnimationCameras.empty()) {
        ShowAtOnce(bricks);
        manager->PlayLevelStartMusic();
        layout->FinishSpawnAnimation();
        co_return;
    }
    layout->m_parameters = layout->brickSpawnAnimationPresets[static_cast<std::size_t>(*layout->m_chosenPreset)];
    // Stored so that the next level start can pass it to ChoosePreset as the last one used.
    settings.SetLastBrickSpawnAnimationPreset(*layout->m_chosenPreset);

    // Groups of bricks that fly in together: rows (a vertical brick, half a row lower, makes its own)
    // or single bricks.
    std::vector<std::vector<Ref<Brick>>> groups;
    if (layout->m_parameters.useSingleBricksAnimation) {
        for (const Ref<Brick>& brick : bricks) {
            groups.push_back({brick});
        }
    } else {
        std::vector<float> heights;
        for (const Ref<Brick>& brick : bricks) {
            // Each brick gets an entry, 0 if it is gone, because GroupRows answers with indices
            // that are used on the brick list; leaving one out would shift all that follow.
            heights.push_back(brick ? brick->transform().localPosition().y : 0.0f);
        }
        for (const std::vector<int>& row : BrickSpawnAnimation::GroupRows(heights)) {
            std::vector<Ref<Brick>> group;
            for (int index : row) {
                group.push_back(bricks[static_cast<std::size_t>(index)]);
            }
            groups.push_back(std::move(group));
        }
    }

    // Two frame ends, so that loading work is behind us before the first fly-in.
    co_await EndOfFrame();
    co_await EndOfFrame();
    if (!self) {
        co_return;
    }
    // Asked for again, since the pointer from before the two waits may be out of date.
    if (GameManager* current = self->Manager()) {
        current->PlayLevelStartMusic();
    }

    // Starts are spread evenly over one flight: 0.2 seconds and four cameras give one start every
    // 0.05 seconds, so flights overlap. A camera is held slightly longer than the flight itself,
    // and the wait for a free one absorbs the difference.
    const float step = self->m_parameters.duration / static_cast<float>(self->brickAnimationCameras.size());
    // Also true when the layout is gone, so that the wait ends and the test after it can leave the
    // sequence.
    const std::function<bool()> cameraFree = [self] { return !self || self->FreeCamera() >= 0; };
    const std::function<bool()> allCamerasFree = [self] {
        return !self || std::none_of(self->brickAnimationCameras.begin(), self->brickAnimationCameras.end(),
                                     [](const BrickAnimationCamera& camera) { return camera.isInUse; });
    };
    for (int index : BrickSpawnAnimation::FlyInOrder(static_cast<int>(groups.size()),
                                                     self->m_parameters.intercalateUpperAndLowerRows)) {
        const std::vector<Ref<Brick>>& group = groups[static_cast<std::size_t>(index)];
        co_await Until(cameraFree);
        if (!self) {
            co_return;
        }
        // Nothing would be seen flying in, so the group is activated on its usual layer and takes
        // up neither a camera nor a step of time.
        if (AllInvisible(group)) {
            ShowAtOnce(group);
            continue;
        }
        self->StartSequence(FlyIn(self, group, self->FreeCamera()));
        co_await Seconds(step);
        if (!self) {
            co_return;
        }
    }
    // Finishing earlier would switch the cameras off while the last bricks are still on their
    // layers.
    co_await Until(allCamerasFree);
    if (self) {
        self->FinishSpawnAnimation();
    }
}

// Flies one group in by moving the camera, not the bricks: these stay in their places on the
// camera's layer while its pose runs to the rest position. The bricks are taken by value because
// the sequence outlasts the call that started it.
Sequence LevelLayout::FlyIn(Ref<LevelLayout> self, std::vector<Ref<Brick>> bricks, int camera)
{
    LevelLayout* layout = self.get();
    if (!layout || camera < 0) {
        co_return;
    }
    layout->brickAnimationCameras[static_cast<std::size_t>(camera)].isInUse = true;
    const int layer = layout->brickAnimationCameras[static_cast<std::size_t>(camera)].layer;
    float lastBrickHeight = 0.0f;
    for (const Ref<Brick>& brick : bricks) {
        if (Brick* b = brick.get()) {
            b->gameObject().SetActive(true);
            b->gameObject().SetLayerRecursively(layer);
        }
    }
    if (GameManager* manager = layout->Manager(); manager && !manager->GetSpawnedBricksList().empty()) {
        // The height comes from the last brick of the whole level, not of this group, so the
        // groups share one reference height. It stays 0 if that brick is gone.
        if (const Brick* last = manager->GetSpawnedBricksList().back().get()) {
            lastBrickHeight = last->transform().position().y;
        }
    }
    // Copied, like the rest position, so that the loop does not read them through the layout after
    // a wait.
    const BrickSpawnAnimationParameters parameters = layout->m_parameters;
    const glm::vec3 rest = layout->brickAnimationCameras[static_cast<std::size_t>(camera)].restPosition;
    const float startHeight = BrickSpawnAnimation::StartHeight(parameters, lastBrickHeight);
    float elapsed = 0.0f;
    // The fraction passed to PoseAt stays below 1: with a duration of 0.2 and frames of 0.06
    // seconds it is 0, 0.3, 0.6 and 0.9, and then the loop ends. The exact rest pose is therefore
    // set after it. A duration of 0 skips the loop and so the division.
    while (elapsed < parameters.duration) {
        LevelLayout* current = self.get();
        if (!current) {
            co_return;
        }
        const auto pose = BrickSpawnAnimation::PoseAt(parameters, startHeight, rest, elapsed / parameters.duration);
        BrickAnimationCamera& state = current->brickAnimationCameras[static_cast<std::size_t>(camera)];
        state.position = pose.position;
        state.eulerAngles = pose.eulerAngles;
        current->m_flyInCameras.SetPose(camera, pose.position, pose.eulerAngles);
        co_await NextFrame();
        elapsed += current->time().deltaTime();
    }
    if (LevelLayout* current = self.get()) {
        BrickAnimationCamera& state = current->brickAnimationCameras[static_cast<std::size_t>(camera)];
        state.position = rest;
        state.eulerAngles = glm::vec3(0.0f);
        current->m_flyInCameras.SetPose(camera, rest, glm::vec3(0.0f));
    }
    // One frame in the rest pose before the bricks change layers.
    co_await NextFrame();
    LevelLayout* current = self.get();
    if (!current) {
        co_return;
    }
    const int bricksLayer = current->runtime().tagsAndLayers().NameToLayer(LAYER_BRICKS);
    for (const Ref<Brick>& brick : bricks) {
        if (Brick* b = brick.get()) {
            // A missing layer gives a negative number, which becomes layer 0 as in Awake.
            b->gameObject().SetLayerRecursively(std::max(bricksLayer, 0));
        }
    }
    // Released only once the bricks have left its layer; otherwise the next group to take this
    // camera would set them moving on screen again.
    current->brickAnimationCameras[static_cast<std::size_t>(camera)].isInUse = false;
}

} // namespace kelvane
