#pragma once
#include <optional>

#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/render/Sprite.h"

namespace kelvane {

class SpriteRenderer;

// A button glyph that follows the active gamepad profile: the sprite renderer on this object shows
// `playstationSprite` while a PlayStation profile is active, else the sprite it had at creation (the
// Xbox glyph). Refreshed whenever it is enabled and whenever the profile changes, connected or not.
class GamepadButtonSprite : public Cloneable<GamepadButtonSprite> {
public:
    // Scene data.
    Sprite playstationSprite;
    std::optional<glm::vec4> playstationColor; // none: the glyph keeps its colour on PlayStation pads

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGamepadProfileChange();

private:
    SpriteRenderer* Renderer() const;

    Sprite m_defaultSprite;
    glm::vec4 m_defaultColor{1.0f};
};

} // namespace kelvane
