#pragma once
#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

namespace kelvane {

// A strip through `positions`, flat in the x/y plane of play, coloured along its length by
// `colorGradient` (times the material colour). The material's texture runs along the line: stretched
// once over its length, or tiled once per `width` of length; `textureScrollSpeed` moves it along
// (texture lengths per second of game time) for flowing beams and aim lines.
class LineRenderer : public Cloneable<LineRenderer, Renderer> {
public:
    enum class TextureMode : int { Stretch = 0, Tile = 1 };

    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f; // world units
    float endWidth = 0.1f;
    Gradient colorGradient;
    TextureMode textureMode = TextureMode::Stretch;
    // Tile: world units of line per repeat of the texture; 0 repeats it once per start width.
    float textureTileLength = 0.0f;
    float textureScrollSpeed = 0.0f;

    LineRenderer() { ownMaterial.shader = "Line"; ownMaterial.transparent = true; ownMaterial.texture = "shape:Square"; }

    void SetPosition(std::size_t index, const glm::vec3& p)
    {
        if (index < positions.size()) {
            positions[index] = p;
        }
    }
    // Offset of the texture along the line, in texture lengths (advanced by Update).
    float textureOffset() const { return m_textureOffset; }
    // For a line whose owner scrolls it (textureScrollSpeed 0); kept in [0, 1).
    void SetTextureOffset(float offset) { m_textureOffset = offset - std::floor(offset); }

    RendererKind kind() const override { return RendererKind::Line; }
    Bounds bounds() const override;
    void Update() override;

private:
    float m_textureOffset = 0.0f;
};

} // namespace kelvane
