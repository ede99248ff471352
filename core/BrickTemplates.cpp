#include "core/BrickTemplates.h"

#include <functional>
#include <string>

#include "core/BoundaryWall.h"
#include "core/Brick3D.h"
#include "core/BrickExplosive.h"
#include "core/BrickFragments.h"
#include "core/BrickMesh.h"
#include "core/BrickNeon.h"
#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/TagsAndLayers.h"
#include "platform/TemplateLibrary.h"
#include "platform/Transform.h"

namespace kelvane {

namespace {

constexpr const char* LAYER_BRICKS = "Bricks";
constexpr const char* LAYER_WALLS = "Walls";
// Bevel of a brick's edges, world units at scale 1.
constexpr float BRICK_BEVEL = 0.06f;

// The game's bevelled brick as a drawable mesh.
std::shared_ptr<Mesh> MakeMesh(const BrickMesh& made)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = made.positions;
    mesh->normals = made.normals;
    mesh->triangles = made.indices;
    return mesh;
}

// A short effect: `duration` seconds of emission, particles living up to `lifetime` seconds.
void BuildParticles(GameObject& root, float duration, float lifetime, bool loop = false)
{
    auto& particles = root.AddComponent<ParticleSystem>();
    particles.duration = duration;
    particles.startLifetime = MinMax{lifetime * 0.5f, lifetime};
    particles.loop = loop;
    particles.playOnAwake = loop; // a glow runs for the brick's life; effects play when handed out
}

void BuildFragments(GameObject& root)
{
    root.SetActive(false);
    const glm::vec3 size = BrickTemplates::BRICK_SIZE;
    const float pieceWidth = size.x / static_cast<float>(BrickTemplates::FRAGMENT_COLUMNS);
    const float pieceHeight = size.y / static_cast<float>(BrickTemplates::FRAGMENT_ROWS);
    Scene& scene = *root.scene();
    for (int r = 0; r < BrickTemplates::FRAGMENT_ROWS; ++r) {
        for (int c = 0; c < BrickTemplates::FRAGMENT_COLUMNS; ++c) {
            GameObject& piece = scene.CreateObject("Piece" + std::to_string(r * BrickTemplates::FRAGMENT_COLUMNS + c),
                                                   &root.transform());
            piece.transform().SetLocalPosition({-size.x * 0.5f + pieceWidth * (static_cast<float>(c) + 0.5f),
                                                -size.y * 0.5f + pieceHeight * (static_cast<float>(r) + 0.5f), 0.0f});
        }
    }
    root.AddComponent<BrickFragments>();
    root.SetActive(true);
}

// The parts every brick shares: tag, layer, collider, an optional kinematic body, the mesh child.
template <class Kind>
Kind& BuildBrick(GameObject& root, TemplateLibrary& templates, bool dynamic, bool drawnAsMesh = true)
{
    root.SetTag(Brick::TAG);
    const int layer = Runtime::Current().tagsAndLayers().NameToLayer(LAYER_BRICKS);
    if (layer >= 0) {
        root.SetLayer(layer);
    }
    root.AddComponent<BoxCollider>().size = BrickTemplates::BRICK_SIZE;
    if (dynamic) {
        root.AddComponent<Rigidbody>().SetBodyType(Rigidbody::BodyType::Kinematic);
    }
    GameObject& mesh = root.scene()->CreateObject("Mesh", &root.transform());
    if (layer >= 0) {
        mesh.SetLayer(layer);
    }
    if (drawnAsMesh) {
        mesh.AddComponent<MeshRenderer>().mesh = MakeMesh(BrickMesh::BevelledBox(BrickTemplates::BRICK_SIZE, BRICK_BEVEL));
    }
    Kind& brick = root.AddComponent<Kind>();
    brick.immuneHitParticlesTemplate = templates.Get(BrickTemplates::IMMUNE_HIT_PARTICLES)->ref();
    brick.invisibleHitParticlesTemplate = templates.Get(BrickTemplates::INVISIBLE_HIT_PARTICLES)->ref();
    brick.destroyParticlesTemplate = templates.Get(BrickTemplates::DESTROY_PARTICLES)->ref();
    return brick;
}

void Register3D(TemplateLibrary& templates, const std::string& name, bool blinking)
{
    for (bool dynamic : {false, true}) {
        templates.Register(dynamic ? name + BrickTemplates::DYNAMIC_SUFFIX : name,
                           [&templates, blinking, dynamic](GameObject& root) {
                               Brick3D& brick = BuildBrick<Brick3D>(root, templates, dynamic);
                               brick.useBlinkingShader = blinking;
                               brick.fragmentsTemplate = templates.Get(BrickTemplates::FRAGMENTS)->ref();
                           });
    }
}

} // namespace

void BrickTemplates::Register(TemplateLibrary& templates)
{
    templates.Register(DESTROY_PARTICLES, [](GameObject& root) { BuildParticles(root, 0.1f, 0.8f); });
    templates.Register(EXPLOSION_PARTICLES, [](GameObject& root) { BuildParticles(root, 0.15f, 1.0f); });
    templates.Register(NEON_DESTROY_PARTICLES, [](GameObject& root) { BuildParticles(root, 0.1f, 0.9f); });
    templates.Register(IMMUNE_HIT_PARTICLES, [](GameObject& root) { BuildParticles(root, 0.05f, 0.4f); });
    templates.Register(INVISIBLE_HIT_PARTICLES, [](GameObject& root) { BuildParticles(root, 0.05f, 0.5f); });
    templates.Register(FRAGMENTS, BuildFragments);

    Register3D(templates, BRICK_3D, false);
    Register3D(templates, BRICK_UNBREAKABLE, false);
    // A switch blinks until it is pressed down to its last colour.
    Register3D(templates, BRICK_SWITCH, true);
    for (bool dynamic : {false, true}) {
        templates.Register(dynamic ? std::string(BRICK_EXPLOSIVE) + DYNAMIC_SUFFIX : BRICK_EXPLOSIVE,
                           [&templates, dynamic](GameObject& root) {
                               BrickExplosive& brick = BuildBrick<BrickExplosive>(root, templates, dynamic);
                               brick.destroyParticlesTemplate = templates.Get(EXPLOSION_PARTICLES)->ref();
                           });
        templates.Register(dynamic ? std::string(BRICK_NEON) + DYNAMIC_SUFFIX : BRICK_NEON,
                           [&templates, dynamic](GameObject& root) {
                               BrickNeon& brick = BuildBrick<BrickNeon>(root, templates, dynamic, false);
                               brick.destroyParticlesTemplate = templates.Get(NEON_DESTROY_PARTICLES)->ref();
                               GameObject& glow = root.scene()->CreateObject("Glow", &root.transform());
                               BuildParticles(glow, 1.0f, 1.0f, true);
                           });
    }
    templates.Register(BOUNDARY_WALL, [](GameObject& root) {
        root.SetTag(BoundaryWall::TAG);
        const int layer = Runtime::Current().tagsAndLayers().NameToLayer(LAYER_WALLS);
        if (layer >= 0) {
            root.SetLayer(layer);
        }
        root.AddComponent<BoxCollider>().size = glm::vec3(1.0f);
        root.AddComponent<BoundaryWall>();
    });
}

} // namespace kelvane
