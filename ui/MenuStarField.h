#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class GameObject;
class Scene;
struct Material;
class Transform;

// The space behind the menus, seen by the decor camera: a world's nebula far behind, a few layers of soft
// dots, and the world's dust in front of them, all scrolling by `parallax` (world units per second at the
// nearest star layer; farther layers slower), downwards, or to the left while `scrollVertically` is off.
// The menus' fades speed it up and slow it down; level selection dresses the nebula and the dust with the
// shown world's textures (backdropMaterials, nebula first).
class MenuStarField : public Cloneable<MenuStarField> {
public:
    static constexpr int STARS = 90;
    static constexpr float HALF_WIDTH = 16.0f;  // world units of the field, around its centre
    static constexpr float HALF_HEIGHT = 24.0f;
    static constexpr float UNITS_PER_SPEED = 1.4f; // world units per second for a parallax of 1

    float parallax = 0.1f;
    bool scrollVertically = true;

    // The field under `scene`'s root, at the decor camera's far side; `textures` dress its nebula and its
    // dust at first (empty for none).
    static MenuStarField& Build(Scene& scene, const std::vector<std::string>& textures = {});

    // The nebula's and the dust's materials; they live as long as the field.
    std::vector<Material*> backdropMaterials() const;

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    struct Star {
        Ref<GameObject> object;
        float depthFactor = 1.0f; // 0.3 (far) .. 1 (near)
    };
    struct Backdrop {
        std::shared_ptr<Material> material;
        float parallax = 0.0f; // times the nearest star layer's speed
        float size = 1.0f;     // world units of the quad's side, one texture across
    };
    std::vector<Star> m_stars;
    std::vector<Backdrop> m_backdrops;
};

} // namespace kelvane
