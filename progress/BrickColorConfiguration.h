#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/Gradient.h"
#include "platform/text/TextGradient.h"
#include "platform/render/Material.h"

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
    static constexpr const char* SHADER_PROPERTY_NAME_EMISSION = "_EmissionColor";
    static constexpr float PARTICLE_COLOR_BRIGHTNESS_CHANGE = 0.25f;
    // How much of the explosive colour an explosive brick gives off as its own light.
    static constexpr float EXPLOSIVE_EMISSION = 0.35f;

    std::string name;
    glm::vec4 brickColor{1.0f};
    glm::vec4 particleColor{1.0f}; // brightened once by StartUp
    glm::vec4 explosiveColor{1.0f};

    // Once, when the tables are built: the text gradient from the particle colour as authored, then the
    // particle colour brightened by a quarter of the way to white.
    void StartUp(std::shared_ptr<const BrickBaseMaterials> baseMaterials);

    // The colour's text gradient (white above, the particle colour below), shared by every text that
    // shows it, such as the floating scores of its bricks.
    const std::shared_ptr<TextGradientPreset>& vertexGradientWrapper() const { return m_vertexGradientWrapper; }

    Material& GetBrickMaterial();
    Material& GetBlinkingBrickMaterial();
    Material& GetAlphaBrickMaterial();
    Material& GetExplosiveBrickMaterial();
    const Gradient& GetExplosiveMainGradient();
    const Gradient& GetExplosiveTrailGradient();
    const Gradient& GetExplosiveTrailColor();

private:
    const BrickBaseMaterials& Base() const;
    void MakeExplosive();

    std::shared_ptr<const BrickBaseMaterials> m_base;
    std::shared_ptr<TextGradientPreset> m_vertexGradientWrapper = std::make_shared<TextGradientPreset>();
    std::shared_ptr<Material> m_brickMaterial;
    std::shared_ptr<Material> m_blinkingBrickMaterial;
    std::shared_ptr<Material> m_brickAlphaMaterial;
    std::shared_ptr<Material> m_explosiveBrickMaterial;
    std::shared_ptr<Gradient> m_explosiveMainGradient;
    std::shared_ptr<Gradient> m_explosiveTrailGradient;
    std::shared_ptr<Gradient> m_explosiveTrailColor;
};

} // namespace kelvane
