#pragma once
#include <glm/vec2.hpp>

#include "platform/objects/Component.h"

namespace kelvane {

class SpriteRenderer;

// A textured quad that scrolls its texture at a steady speed and ignores the paddle (the menus' space).
// Its sprite renderer's material carries the texture; the quad's size is its object's scale.
class StaticAnimatedBackground : public Cloneable<StaticAnimatedBackground> {
public:
    float speed = 0.5f; // texture heights (or widths) per second of game time
    bool scrollVertically = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    glm::vec2 offset() const { return m_offset; }

private:
    void WriteMaterial();

    SpriteRenderer* m_renderer = nullptr;
    glm::vec2 m_scale{1.0f};
    glm::vec2 m_offset{0.0f};
    bool m_configured = false;
};

} // namespace kelvane
