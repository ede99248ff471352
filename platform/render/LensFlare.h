#pragma once
#include "platform/render/SpriteRenderer.h"

namespace kelvane {

// A flare of light over a title or a star: a sprite drawn additively (it brightens what lies behind it)
// whose light is scaled by `brightness`, the value menus fade. The default sprite is the generated
// "shape:Flare", a soft core with a long horizontal streak and a short vertical one.
class LensFlare : public Cloneable<LensFlare, SpriteRenderer> {
public:
    float brightness = 1.0f; // 0 (off) .. 1 (full); multiplies the colour's light

    LensFlare()
    {
        sprite = Sprite::Shape("Flare", glm::vec2(3.0f));
        ownMaterial.additive = true;
    }

    float lightScale() const override { return brightness < 0.0f ? 0.0f : brightness; }
};

} // namespace kelvane
