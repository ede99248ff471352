#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "core/ColorGradient.h"
#include "core/VertexGradientWrapper.h"
#include "platform/Material.h"

namespace kelvane {

// The base materials every brick colour copies from; scene data of the game manager.
struct BrickBaseMaterials {
    Material brickMaterial;
    Material blinkingBrickMaterial;
    Material brickMaterialZTestAlways;
    Material brickAlphaMaterial;
    Material explosiveBrickMaterial;
};

// One brick colour of the catalogue's `color` / `colors` names: the brick, its particles, its explosion,
// and the materials and gradients made from them on first request and shared by every brick of the colour.
class BrickColorConfiguration {
public:
    static constexpr const char* SHADER_PROPERTY_NAME_TEXTURECOLOR = "_TexColor";
    static constexpr float PARTICLE_COLOR_BRIGHTNESS_CHANGE = 0.25f;

    std::string name;
    glm::vec4 brickColor{1.0f};
    glm::vec4 particleColor{1.0f}; // brightened once by StartUp
    glm::vec4 explosiveColor{1.0f};

    // Once, when the tables are built: the text gradient from the particle colour as authored, then the
    // particle colour brightened by a quarter of the way to white.
    void StartUp(std::shared_ptr<const BrickBaseMaterials> baseMaterials);

    const std::shared_ptr<VertexGradientWrapper>& vertexGradientWrapper() const { return m_vertexGradientWrapper; }

    Material& GetBrickMaterial();
    Material& GetBlinkingBrickMaterial();
    Material& GetAlphaBrickMaterial();
    Material& GetExplosiveBrickMaterial();
    const ColorGradient& GetExplosiveMainGradient();
    const ColorGradient& GetExplosiveTrailGradient();
    const ColorGradient& GetExplosiveTrailColor();

private:
    const BrickBaseMaterials& Base() const;
    void MakeExplosive();

    std::shared_ptr<const BrickBaseMaterials> m_base;
    std::shared_ptr<VertexGradientWrapper> m_vertexGradientWrapper = std::make_shared<VertexGradientWrapper>();
    std::shared_ptr<Material> m_brickMaterial;
    std::shared_ptr<Material> m_blinkingBrickMaterial;
    std::shared_ptr<Material> m_brickAlphaMaterial;
    std::shared_ptr<Material> m_explosiveBrickMaterial;
    std::shared_ptr<ColorGradient> m_explosiveMainGradient;
    std::shared_ptr<ColorGradient> m_explosiveTrailGradient;
    std::shared_ptr<ColorGradient> m_explosiveTrailColor;
};

} // namespace kelvane
