#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "play/Background.h"

namespace kelvane {

class SpriteRenderer;

// A textured quad of the background that scrolls its texture for ever and follows the paddle's x by
// `parallax`. Its sprite renderer draws the shared material of its layer (LevelBackground dresses it);
// the texture repeats, so the scroll offset only ever needs its fractional part.
//
// The quad is sized once, when first enabled: the screen (ScreenController), wider by |parallax| when it
// follows the paddle so its sides never show, and grown for its depth when a perspective camera draws it.
class BackgroundScroller : public Cloneable<BackgroundScroller, Background> {
public:
    // How much of the texture's height scrolls by per second at parallax 1 and multiplier 1.
    static constexpr float OFFSET_PARALLAX_MULTIPLIER = 0.1f;

    // Signed scroll speed; its size is also how strongly the layer follows the paddle.
    float parallax = 0.5f;
    bool scrollVertically = true;
    bool setRandomOffsetY = false;
    // Drawn by a perspective camera: a quad behind the play plane (z > 0) grows to fill the screen.
    bool hasPerspectiveCamera = false;
    // Moves with the paddle (at the next physics step); a layer that does not stays where it is.
    bool followPaddle = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnPaddleMovePosition(glm::vec3 paddlePosition) override;

    // Scroll speed multiplier of the level's speed mode (1, 2 or 4).
    void SetSpeedMultiplier(float multiplier) { m_speedMultiplier = multiplier; }
    float speedMultiplier() const { return m_speedMultiplier; }
    glm::vec2 offset() const { return m_offset; }
    // Reads the layer's texture again (its size sets the texture scale), after a world change.
    void RefreshTexture();

private:
    void Configure();
    void WriteMaterial();

    SpriteRenderer* m_renderer = nullptr;
    glm::vec2 m_scale{1.0f};
    glm::vec2 m_offset{0.0f};
    glm::vec3 m_position{0.0f}; // where the next physics step puts the layer
    bool m_pendingMovement = false;
    bool m_configured = false;
    float m_parallaxStrength = 0.5f;
    float m_speedMultiplier = 1.0f;
};

} // namespace kelvane
