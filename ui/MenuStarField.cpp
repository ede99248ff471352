#include "ui/MenuStarField.h"

#include <string>

#include "platform/objects/GameObject.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane {
namespace {
constexpr float DEPTH = 30.0f; // behind the decor bricks' path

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
} // namespace

MenuStarField& MenuStarField::Build(Scene& scene)
{
    Random& random = scene.runtime().random();
    GameObject& root = scene.CreateObject("StarField");
    root.transform().SetPosition({0.0f, 0.0f, DEPTH});
    MenuStarField& field = root.AddComponent<MenuStarField>();
    for (int i = 0; i < STARS; ++i) {
        GameObject& star = scene.CreateObject("Star " + std::to_string(i), &root.transform());
        const float near = random.Range(0.3f, 1.0f);
        star.transform().SetLocalPosition(
            {random.Range(-HALF_WIDTH, HALF_WIDTH), random.Range(-HALF_HEIGHT, HALF_HEIGHT), (1.0f - near) * 10.0f});
        SpriteRenderer& sprite = star.AddComponent<SpriteRenderer>();
        const float size = 0.08f + 0.22f * near * near;
        sprite.sprite = Sprite::Shape(near > 0.85f ? "Glow" : "Dot", {size * (near > 0.85f ? 3.0f : 1.0f), size * (near > 0.85f ? 3.0f : 1.0f)});
        const float blue = random.Range(0.0f, 1.0f);
        sprite.color = {0.75f + 0.25f * (1.0f - blue), 0.85f, 1.0f, 0.35f + 0.55f * near};
        sprite.SetSortingLayerName("Background");
        sprite.ownMaterial.additive = true;
        field.m_stars.push_back({star.ref(), near});
    }
    return field;
}

void MenuStarField::Update()
{
    const float distance = parallax * UNITS_PER_SPEED * time().deltaTime();
    for (const Star& star : m_stars) {
        GameObject* object = star.object.get();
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
}

void MenuStarField::RemapReferences(const CloneMap& map)
{
    for (Star& star : m_stars) {
        star.object = map.Map(star.object);
    }
}

} // namespace kelvane
