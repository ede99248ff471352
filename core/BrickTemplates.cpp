/*
 * Builds the prototypes of the bricks, their effects and the boundary wall in code, and registers
 * each under a name in the template library. Register hands the library one builder per name; a
 * builder receives a root object and adds components and children to it. The brick builders share
 * BuildBrick and then add the parts of their own kind. They fetch the effect and fragment
 * prototypes by name and use the result directly, so those names must be registered before a brick
 * builder runs. The burst effects all start from AddSparks and override some of its values.
 */
#include "core/BrickTemplates.h"

#include <functional>
#include <string>

#include "core/BoundaryWall.h"
#include "core/Brick3D.h"
#include "core/BrickExplosive.h"
#include "core/BrickFragments.h"
#include "core/BrickNeon.h"
#include "core/Coin.h"
#include "core/Teleporter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Transform.h"

namespace kelvane {

namespace {

constexpr const char* LAYER_BRICKS = "Bricks";
constexpr const char* LAYER_WALLS = "Walls";
constexpr const char* GLOW_TEXTURE = "shape:Glow";
// Bevel of a brick's edges and of a fragment's, world units at scale 1.
constexpr float BRICK_BEVEL = 0.07f;
constexpr float FRAGMENT_BEVEL = 0.035f;
// Highlight of the lit bricks when their material does not say (0..1).
constexpr float BRICK_GLOSSINESS = 0.55f;

void SetLayer(GameObject& object, const char* name)
{
    // A negative result means the name has no layer; the object then keeps the layer it had.
    const int layer = Runtime::Current().tagsAndLayers().NameToLayer(name);
    if (layer >= 0) {
        object.SetLayer(layer);
    }
}

// Soft additive sparks that shrink and fade out; the brick tints their start colour.
ParticleSystem& AddSparks(GameObject& object, int minCount, int maxCount, MinMax speed, MinMax lifetime, MinMax size)
{
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.duration = 0.1f;
    // Nothing is emitted continuously: the single burst at time 0 supplies the whole effect,
    // between minCount and maxCount particles.
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, minCount, maxCount}};
    particles.shape = ParticleSystem::Shape::Circle;
    particles.shapeRadius = 0.2f;
    particles.startSpeed = speed;
    particles.startLifetime = lifetime;
    particles.startSize = size;
    particles.startRotation = {0.0f, 360.0f};
    particles.drag = 2.0f;
    particles.gravityModifier = 0.35f;
    particles.sizeOverLifetimeEnabled = true;
    particles.sizeAtStart = 1.0f;
    particles.sizeAtEnd = 0.15f;
    particles.colorOverLifetimeEnabled = true;
    particles.colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {0.9f, 0.5f}, {0.0f, 1.0f}};
    particles.ownMaterial.texture = GLOW_TEXTURE;
    particles.ownMaterial.additive = true;
    particles.sortingOrder = 10;
    return particles;
}

// One quick bloom where the effect starts.
void AddFlash(GameObject& root, float size, float lifetime)
{
    GameObject& flash = root.scene()->CreateObject("Flash", &root.transform());
    // One particle with zero speed: the flash grows in place instead of travelling. Gravity is
    // cleared below because AddSparks would otherwise leave it at 0.35.
    ParticleSystem& particles = AddSparks(flash, 1, 1, 0.0f, lifetime, size);
    particles.gravityModifier = 0.0f;
    // The flash swells where the sparks shrink: a size of 3.2 runs from 1.92 to 4.16 over its
    // lifetime.
    particles.sizeAtStart = 0.6f;
    particles.sizeAtEnd = 1.3f;
    particles.colorOverLifetime.alphaKeys = {{0.8f, 0.0f}, {0.0f, 1.0f}};
}

void BuildDestroyParticles(GameObject& root)
{
    AddSparks(root, 22, 28, {1.5f, 4.5f}, {0.35f, 0.7f}, {0.12f, 0.3f}).shapeRadius = 0.3f;
    AddFlash(root, 1.6f, 0.2f);
}

// The explosion's main sparks follow the colour's main gradient; the first child's, faster and finer,
// are its trail.
void BuildExplosionParticles(GameObject& root)
{
    ParticleSystem& main = AddSparks(root, 40, 50, {2.5f, 7.5f}, {0.5f, 1.0f}, {0.25f, 0.6f});
    main.shapeRadius = 0.35f;
    // The trail has to be created before the flash: BrickTint::SetExplosionGradients looks at the
    // first child only, and a flash in that place would take the trail's colours.
    GameObject& trail = root.scene()->CreateObject("Trail", &root.transform());
    ParticleSystem& sparks = AddSparks(trail, 24, 30, {6.0f, 11.0f}, {0.3f, 0.55f}, {0.08f, 0.16f});
    sparks.drag = 3.0f;
    AddFlash(root, 3.2f, 0.3f);
}

void BuildNeonDestroyParticles(GameObject& root)
{
    // Weaker gravity than the 0.35 of AddSparks, together with longer lifetimes, lets the neon
    // sparks hang as an afterglow.
    AddSparks(root, 28, 34, {1.0f, 3.5f}, {0.5f, 0.9f}, {0.15f, 0.35f}).gravityModifier = 0.1f;
    AddFlash(root, 2.0f, 0.3f);
}

void BuildImmuneHitParticles(GameObject& root)
{
    AddSparks(root, 8, 12, {2.0f, 4.0f}, {0.2f, 0.4f}, {0.08f, 0.16f}).shapeRadius = 0.05f;
    AddFlash(root, 0.8f, 0.12f);
}

// Flames and embers: orange-to-red sparks that rise a little, with a flash.
void BuildFireballHitParticles(GameObject& root)
{
    ParticleSystem& flames = AddSparks(root, 26, 32, {1.5f, 5.0f}, {0.35f, 0.7f}, {0.15f, 0.35f});
    flames.startColor = MinMaxColor(glm::vec4(1.0f, 0.75f, 0.25f, 1.0f), glm::vec4(1.0f, 0.35f, 0.08f, 1.0f));
    // Negative gravity lifts the flames. The embers below keep the value set by AddSparks and
    // stand out by being faster, finer and shorter-lived.
    flames.gravityModifier = -0.15f;
    flames.shapeRadius = 0.3f;
    GameObject& embers = root.scene()->CreateObject("Embers", &root.transform());
    ParticleSystem& sparks = AddSparks(embers, 14, 18, {4.0f, 8.0f}, {0.25f, 0.5f}, {0.05f, 0.1f});
    sparks.startColor = glm::vec4(1.0f, 0.9f, 0.5f, 1.0f);
    AddFlash(root, 2.2f, 0.25f);
}

// A ring that opens where an invisible brick was found.
void BuildInvisibleHitParticles(GameObject& root)
{
    // A fixed count, a narrow speed range and a tiny start radius keep the particles at nearly the
    // same distance from the centre, which is what makes them read as a ring. Gravity is off so
    // that it stays round.
    ParticleSystem& ring = AddSparks(root, 18, 18, {2.6f, 3.0f}, {0.35f, 0.45f}, {0.16f, 0.24f});
    ring.shapeRadius = 0.05f;
    ring.gravityModifier = 0.0f;
    ring.drag = 3.0f;
}

// The neon brick's look: soft glow dots drifting over the brick's face, with a bright tube inside.
void BuildNeonGlow(GameObject& brick)
{
    const glm::vec3 size = BrickTemplates::BRICK_SIZE;
    // BrickNeon::GetGlow takes the first particle system below the brick, so one added ahead of
    // this would receive the glow's tint in its place.
    GameObject& glow = brick.scene()->CreateObject("Glow", &brick.transform());
    auto& particles = glow.AddComponent<ParticleSystem>();
    particles.duration = 1.0f;
    particles.loop = true;
    particles.playOnAwake = true;
    // At 70 particles a second living at most 0.8 seconds, about 56 are alive at once, which stays
    // under the cap of 80. Raising the rate or the lifetime means checking the cap again.
    particles.rateOverTime = 70.0f;
    particles.maxParticles = 80;
    particles.shape = ParticleSystem::Shape::Box;
    // For a brick of 1 x 0.5 the dots are born within 0.85 x 0.3 and measure 0.35 to 0.55, so the
    // glow spills softly over the edges.
    particles.boxSize = {size.x * 0.85f, size.y * 0.6f, 0.0f};
    particles.startSpeed = {0.0f, 0.12f};
    particles.startLifetime = {0.5f, 0.8f};
    particles.startSize = {size.y * 0.7f, size.y * 1.1f};
    particles.colorOverLifetimeEnabled = true;
    // Alpha starts and ends at 0 and peaks at 0.55 after 30% of the life, so no dot pops in or out
    // while the loop runs.
    particles.colorOverLifetime.alphaKeys = {{0.0f, 0.0f}, {0.55f, 0.3f}, {0.0f, 1.0f}};
    particles.ownMaterial.texture = GLOW_TEXTURE;
    particles.ownMaterial.additive = true;
    particles.sortingOrder = 4;

    GameObject& tube = brick.scene()->CreateObject("Tube", &brick.transform());
    // Slightly in front of the glow; the higher sorting order below also puts the tube on top.
    tube.transform().SetLocalPosition({0.0f, 0.0f, -0.05f});
    auto& sprite = tube.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("RoundedRect");
    sprite.drawMode = SpriteRenderer::DrawMode::Sliced;
    sprite.size = {size.x * 0.9f, size.y * 0.62f};
    // White is a placeholder tint: BrickNeon::Configure replaces it with the lightened glow colour
    // at the same alpha.
    sprite.color = glm::vec4(1.0f, 1.0f, 1.0f, BrickNeon::TUBE_ALPHA);
    sprite.ownMaterial.additive = true;
    sprite.sortingOrder = 5;
}

// The explosive brick's halo, behind it, pulsing in its explosive colour.
void BuildExplosiveHalo(GameObject& brick)
{
    GameObject& halo = brick.scene()->CreateObject("Halo", &brick.transform());
    // Positive z is away from the viewer, so the halo sits one brick depth behind the brick. At
    // 1.9 x 1.3 it shows all round a face of 1 x 0.5.
    halo.transform().SetLocalPosition({0.0f, 0.0f, BrickTemplates::BRICK_SIZE.z});
    auto& sprite = halo.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape("Glow", {BrickTemplates::BRICK_SIZE.x * 1.9f, BrickTemplates::BRICK_SIZE.y * 2.6f});
    sprite.ownMaterial.additive = true;
    sprite.sortingOrder = 2;
}

void BuildFragments(GameObject& root)
{
    // The root stays inactive until the pieces and BrickFragments are in place, so it is activated
    // with its hierarchy complete.
    root.SetActive(false);
    SetLayer(root, LAYER_BRICKS);
    const glm::vec3 size = BrickTemplates::BRICK_SIZE;
    // Three columns and two rows cut the 1 x 0.5 x 0.5 brick into cells 1/3 wide, 0.25 high and
    // 0.5 deep. The mesh fills 96% of a cell, which leaves thin gaps between neighbours.
    const glm::vec3 piece(size.x / static_cast<float>(BrickTemplates::FRAGMENT_COLUMNS),
                          size.y / static_cast<float>(BrickTemplates::FRAGMENT_ROWS), size.z);
    // One shape for every piece, so the renderer draws them all at once.
    const std::shared_ptr<Mesh> mesh = Mesh::BeveledBox(piece * 0.96f, FRAGMENT_BEVEL);
    Scene& scene = *root.scene();
    for (int r = 0; r < BrickTemplates::FRAGMENT_ROWS; ++r) {
        for (int c = 0; c < BrickTemplates::FRAGMENT_COLUMNS; ++c) {
            // Numbered row by row from the lower left, Piece0 to Piece5.
            GameObject& object = scene.CreateObject("Piece" + std::to_string(r * BrickTemplates::FRAGMENT_COLUMNS + c),
                                                    &root.transform());
            SetLayer(object, LAYER_BRICKS);
            // The half-cell offset centres the grid on the root: columns at x = -1/3, 0 and 1/3,
            // rows at y = -0.125 and 0.125.
            object.transform().SetLocalPosition({-size.x * 0.5f + piece.x * (static_cast<float>(c) + 0.5f),
                                                 -size.y * 0.5f + piece.y * (static_cast<float>(r) + 0.5f), 0.0f});
            auto& renderer = object.AddComponent<MeshRenderer>();
            renderer.mesh = mesh;
            renderer.ownMaterial.SetFloat("_Glossiness", BRICK_GLOSSINESS);
        }
    }
    root.AddComponent<BrickFragments>();
    root.SetActive(true);
}

// The parts every brick shares: tag, layer, collider, an optional kinematic body, the mesh child.
template <class Kind>
Kind& BuildBrick(GameObject& root, TemplateLibrary& templates, const std::shared_ptr<Mesh>& shape, bool dynamic)
{
    root.SetTag(Brick::TAG);
    SetLayer(root, LAYER_BRICKS);
    root.AddComponent<BoxCollider>().size = BrickTemplates::BRICK_SIZE;
    // Kinematic, because a moving brick is positioned by code and must not be pushed by forces or
    // hits.
    if (dynamic) {
        root.AddComponent<Rigidbody>().SetBodyType(Rigidbody::BodyType::Kinematic);
    }
    // Created even when there is no shape, so "Mesh" is the first child of each brick kind; the
    // glow, tube and halo are added after it.
    GameObject& mesh = root.scene()->CreateObject("Mesh", &root.transform());
    SetLayer(mesh, LAYER_BRICKS);
    if (shape) {
        auto& renderer = mesh.AddComponent<MeshRenderer>();
        renderer.mesh = shape;
        renderer.ownMaterial.SetFloat("_Glossiness", BRICK_GLOSSINESS);
    }
    // The component goes on once the collider, the optional body and the mesh child exist; its
    // templates are filled in only after it has been added.
    Kind& brick = root.AddComponent<Kind>();
    brick.immuneHitParticlesTemplate = templates.Get(BrickTemplates::IMMUNE_HIT_PARTICLES)->ref();
    brick.invisibleHitParticlesTemplate = templates.Get(BrickTemplates::INVISIBLE_HIT_PARTICLES)->ref();
    // A default: the explosive and neon builders overwrite it after this function returns.
    brick.destroyParticlesTemplate = templates.Get(BrickTemplates::DESTROY_PARTICLES)->ref();
    return brick;
}

// Registers two prototypes for a kind, the plain name without a body and the suffixed name with
// one: BRICK_SWITCH gives "BrickSwitch" and "BrickSwitchDynamic".
void Register3D(TemplateLibrary& templates, const std::shared_ptr<Mesh>& shape, const std::string& name, bool blinking)
{
    for (bool dynamic : {false, true}) {
        // The builder refers to the library by reference, so the library must outlive it. The
        // shape is captured by value, and that shared ownership keeps the mesh alive after
        // Register returns.
        templates.Register(dynamic ? name + BrickTemplates::DYNAMIC_SUFFIX : name,
                           [&templates, shape, blinking, dynamic](GameObject& root) {
                               Brick3D& brick = BuildBrick<Brick3D>(root, templates, shape, dynamic);
                               brick.useBlinkingShader = blinking;
                               brick.fragmentsTemplate = templates.Get(BrickTemplates::FRAGMENTS)->ref();
                           });
    }
}

} // namespace

void BrickTemplates::Register(TemplateLibrary& templates)
{
    templates.Register(DESTROY_PARTICLES, BuildDestroyParticles);
    templates.Register(EXPLOSION_PARTICLES, BuildExplosionParticles);
    templates.Register(NEON_DESTROY_PARTICLES, BuildNeonDestroyParticles);
    templates.Register(IMMUNE_HIT_PARTICLES, BuildImmuneHitParticles);
    templates.Register(INVISIBLE_HIT_PARTICLES, BuildInvisibleHitParticles);
    templates.Register(FIREBALL_HIT_PARTICLES, BuildFireballHitParticles);
    templates.Register(FRAGMENTS, BuildFragments);

    // Every brick of the game is this one bevelled box, drawn together by the renderer.
    const std::shared_ptr<Mesh> shape = Mesh::BeveledBox(BRICK_SIZE, BRICK_BEVEL);
    Register3D(templates, shape, BRICK_3D, false);
    // Built exactly like the plain 3D brick; nothing but the name differs here.
    Register3D(templates, shape, BRICK_UNBREAKABLE, false);
    // A switch blinks until it is pressed down to its last colour.
    Register3D(templates, shape, BRICK_SWITCH, true);
    for (bool dynamic : {false, true}) {
        // The constants are plain character pointers, which can't be added together, so one is
        // made a std::string first.
        templates.Register(dynamic ? std::string(BRICK_EXPLOSIVE) + DYNAMIC_SUFFIX : BRICK_EXPLOSIVE,
                           [&templates, shape, dynamic](GameObject& root) {
                               BrickExplosive& brick = BuildBrick<BrickExplosive>(root, templates, shape, dynamic);
                               brick.destroyParticlesTemplate = templates.Get(EXPLOSION_PARTICLES)->ref();
                               BuildExplosiveHalo(root);
                           });
        templates.Register(dynamic ? std::string(BRICK_NEON) + DYNAMIC_SUFFIX : BRICK_NEON,
                           [&templates, dynamic](GameObject& root) {
                               // No shape is passed: the "Mesh" child gets no renderer, and the
                               // look comes from the glow and tube alone.
                               BrickNeon& brick = BuildBrick<BrickNeon>(root, templates, nullptr, dynamic);
                               brick.destroyParticlesTemplate = templates.Get(NEON_DESTROY_PARTICLES)->ref();
                               BuildNeonGlow(root);
                           });
    }
    Teleporter::Register(templates);
    Coin::Register(templates);
    templates.Register(BOUNDARY_WALL, [](GameObject& root) {
        root.SetTag(BoundaryWall::TAG);
        SetLayer(root, LAYER_WALLS);
        // A unit cube lets the wall's scale serve directly as its size in world units.
        root.AddComponent<BoxCollider>().size = glm::vec3(1.0f);
        root.AddComponent<BoundaryWall>();
    });
}

} // namespace kelvane
