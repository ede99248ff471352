#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class GameObject;
class Scene;
class Transform;

// The star field behind the menus, seen by the decor camera: a few layers of soft dots that scroll by
// `parallax` (world units per second at the nearest layer; the far ones slower), downwards, or to the
// left while `scrollVertically` is off. The menus' fades speed it up and slow it down.
class MenuStarField : public Cloneable<MenuStarField> {
public:
    static constexpr int STARS = 90;
    static constexpr float HALF_WIDTH = 16.0f;  // world units of the field, around its centre
    static constexpr float HALF_HEIGHT = 24.0f;
    static constexpr float UNITS_PER_SPEED = 1.4f; // world units per second for a parallax of 1

    float parallax = 0.1f;
    bool scrollVertically = true;

    // The field under `scene`'s root, at the decor camera's far side.
    static MenuStarField& Build(Scene& scene);

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    struct Star {
        Ref<GameObject> object;
        float depthFactor = 1.0f; // 0.3 (far) .. 1 (near)
    };
    std::vector<Star> m_stars;
};

} // namespace kelvane
