/*
 * Scatters stars at random depths between two textured backdrop quads and scrolls them all each
 * frame. Build draws one nearness value per star, which sets its distance, size, opacity and
 * speed, so that near stars look bigger and brighter and move faster. Update turns `parallax` into
 * a distance for the frame, moves the star objects by it and wraps them at the field's edge; the
 * backdrops stay in place and shift their texture offset instead.
 */
#include "ui/MenuStarField.h"

#include <cmath>
#include <string>

#include "platform/objects/GameObject.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane {
namespace {
constexpr float DEPTH = 30.0f; // behind the decor bricks' path

// Brings a value back into -half..half by whole spans, keeping the overshoot so that the spacing
// between stars survives: with half 16, -16.1 becomes 15.9. The loops also cover a step longer
// than one span.
float Wrap(float value, float half)
{
    const float span = 2.0f * half;
    while (value < -half) {
        value += span;
    }
    while (value > half) {
        value -= span;
    }
    return value;
}

// A quad of the backdrop `z` world units behind the field's centre, one texture across its side.
std::shared_ptr<Material> BackdropQuad(Scene& scene, Transform& parent, const char* name, float z, float size,
                                       int order, bool additive, const std::string& texture)
{
    auto material = std::make_shared<Material>();
    material->name = name;
    material->shader = "Sprite";
    material->transparent = true;
    material->additive = additive;
    material->texture = texture;
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition({0.0f, 0.0f, z});
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite.texture.clear(); // the material's texture
    sprite.sprite.size = {size, size};
    // The renderer is handed a plain pointer; the returned shared_ptr, which Build stores in
    // m_backdrops, is what keeps the material alive for the field.
    sprite.SetSharedMaterial(material.get());
    sprite.SetSortingLayerName("Background");
    sprite.sortingOrder = order;
    return material;
}
} // namespace

MenuStarField& MenuStarField::Build(Scene& scene, const std::vector<std::string>& textures)
{
    Random& random = scene.runtime().random();
    GameObject& root = scene.CreateObject("StarField");
    root.transform().SetPosition({0.0f, 0.0f, DEPTH});
    MenuStarField& field = root.AddComponent<MenuStarField>();
    for (int i = 0; i < STARS; ++i) {
        GameObject& star = scene.CreateObject("Star " + std::to_string(i), &root.transform());
        // Nearness 1 puts a star at local z 0 with size 0.30 and alpha 0.9; nearness 0.3 puts it 7
        // units further back with size about 0.10 and alpha about 0.5.
        const float near = random.Range(0.3f, 1.0f);
        star.transform().SetLocalPosition(
            {random.Range(-HALF_WIDTH, HALF_WIDTH), random.Range(-HALF_HEIGHT, HALF_HEIGHT), (1.0f - near) * 10.0f});
        SpriteRenderer& sprite = star.AddComponent<SpriteRenderer>();
        const float size = 0.08f + 0.22f * near * near;
        // The nearest stars become glows, drawn three times larger than a dot of the same
        // nearness.
        sprite.sprite = Sprite::Shape(near > 0.85f ? "Glow" : "Dot", {size * (near > 0.85f ? 3.0f : 1.0f), size * (near > 0.85f ? 3.0f : 1.0f)});
        const float blue = random.Range(0.0f, 1.0f);
        sprite.color = {0.75f + 0.25f * (1.0f - blue), 0.85f, 1.0f, 0.35f + 0.55f * near};
        sprite.SetSortingLayerName("Background");
        sprite.ownMaterial.additive = true;
        field.m_stars.push_back({star.ref(), near});
    }
    // The nebula far behind the stars (the decor camera sees about 52 x 39 units of it at most), the dust
    // between the stars and the decor.
    const auto texture = [&textures](std::size_t i) { return i < textures.size() ? textures[i] : std::string(); };
    field.m_backdrops.push_back(
        {BackdropQuad(scene, root.transform(), "Nebula", 15.0f, 60.0f, -10, false, texture(0)), 0.25f, 60.0f});
    field.m_backdrops.push_back(
        {BackdropQuad(scene, root.transform(), "Dust", -8.0f, 40.0f, 5, true, texture(1)), 1.2f, 40.0f});
    return field;
}

void MenuStarField::Update()
{
    const float distance = parallax * UNITS_PER_SPEED * time().deltaTime();
    for (const Star& star : m_stars) {
        GameObject* object = star.object.get();
        // A star object that no longer exists is skipped, and the others go on scrolling.
        if (!object) {
            continue;
        }
        glm::vec3 position = object->transform().localPosition();
        if (scrollVertically) {
            position.y = Wrap(position.y - distance * star.depthFactor, HALF_HEIGHT);
        } else {
            position.x = Wrap(position.x - distance * star.depthFactor, HALF_WIDTH);
        }
        object->transform().SetLocalPosition(position);
    }
    for (const Backdrop& layer : m_backdrops) {
        glm::vec2& offset = layer.material->textureOffset;
        float& along = scrollVertically ? offset.y : offset.x;
        // The offset counts in textures, not world units, hence the division by the quad's side: a
        // distance of 1 moves the dust by 1.2 / 40 = 0.03.
        along += distance * layer.parallax / layer.size;
        // Taking off the floor also handles a negative parallax: -0.03 becomes 0.97, the same
        // place in a repeating texture.
        along -= std::floor(along); // kept in 0..1
    }
}

std::vector<Material*> MenuStarField::backdropMaterials() const
{
    std::vector<Material*> out;
    for (const Backdrop& layer : m_backdrops) {
        out.push_back(layer.material.get());
    }
    return out;
}

// Points a cloned field at its own copies of the stars; otherwise its Update would move the
// original's.
void MenuStarField::RemapReferences(const CloneMap& map)
{
    for (Star& star : m_stars) {
        star.object = map.Map(star.object);
    }
}

} // namespace kelvane
