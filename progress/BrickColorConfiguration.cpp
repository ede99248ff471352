/*
 * Makes the materials and gradients of one brick colour on demand and keeps them for later calls.
 * StartUp must run first, since the getters copy the base materials it stores; without it they
 * fall back to default-constructed ones. The plain getters each fill one cached pointer, while the
 * explosive getters share MakeExplosive, which fills everything an explosion needs at once. Each
 * getter returns a reference into the cache, so an edit made through it reaches all users of the
 * colour.
 */
#include "progress/BrickColorConfiguration.h"

namespace kelvane {
namespace {

// Each key is a value followed by its position: alpha stays at 1 up to 0.75, then drops to 0 at
// the end.
const std::vector<Gradient::AlphaKey> MAIN_GRADIENT_ALPHA_KEYS{{1.0f, 0.0f}, {1.0f, 0.75f}, {0.0f, 1.0f}};
const std::vector<Gradient::AlphaKey> TRAIL_GRADIENT_ALPHA_KEYS{{1.0f, 0.0f}, {1.0f, 1.0f}};
const glm::vec3 COLOR_WHITE{1.0f};
const BrickBaseMaterials NO_BASE_MATERIALS{};

// A copy of the base material coloured with the brick colour, whose alpha the base material decides.
std::shared_ptr<Material> Tinted(const Material& base, glm::vec4& brickColor)
{
    // brickColor is a reference, so the base's alpha is also written back into the configuration
    // and stays there after the call.
    brickColor.a = base.color.a;
    auto material = std::make_shared<Material>(base);
    material->color = brickColor;
    return material;
}

} // namespace

void BrickColorConfiguration::StartUp(std::shared_ptr<const BrickBaseMaterials> baseMaterials)
{
    m_base = std::move(baseMaterials);
    const glm::vec4 bottom(glm::vec3(particleColor), 1.0f);
    m_vertexGradientWrapper->colorGradient = VertexGradient::Vertical(glm::vec4(1.0f), bottom);
    for (int i = 0; i < 3; ++i) {
        // A channel of 0.2 becomes 0.2 + 0.8 * 0.25 = 0.4; a second run would lift it to 0.55.
        // Alpha is left out of the loop.
        particleColor[i] += (1.0f - particleColor[i]) * PARTICLE_COLOR_BRIGHTNESS_CHANGE;
    }
}

const BrickBaseMaterials& BrickColorConfiguration::Base() const
{
    return m_base ? *m_base : NO_BASE_MATERIALS;
}

Material& BrickColorConfiguration::GetBrickMaterial()
{
    if (!m_brickMaterial) {
        m_brickMaterial = Tinted(Base().brickMaterial, brickColor);
    }
    return *m_brickMaterial;
}

Material& BrickColorConfiguration::GetBlinkingBrickMaterial()
{
    if (!m_blinkingBrickMaterial) {
        m_blinkingBrickMaterial = Tinted(Base().blinkingBrickMaterial, brickColor);
    }
    return *m_blinkingBrickMaterial;
}

Material& BrickColorConfiguration::GetAlphaBrickMaterial()
{
    if (!m_brickAlphaMaterial) {
        // Opaque to start with: the invisible-brick pulse animates the alpha.
        m_brickAlphaMaterial = std::make_shared<Material>(Base().brickAlphaMaterial);
        m_brickAlphaMaterial->color = glm::vec4(glm::vec3(brickColor), 1.0f);
    }
    return *m_brickAlphaMaterial;
}

Material& BrickColorConfiguration::GetExplosiveBrickMaterial()
{
    MakeExplosive();
    return *m_explosiveBrickMaterial;
}

const Gradient& BrickColorConfiguration::GetExplosiveMainGradient()
{
    MakeExplosive();
    return *m_explosiveMainGradient;
}

const Gradient& BrickColorConfiguration::GetExplosiveTrailGradient()
{
    MakeExplosive();
    return *m_explosiveTrailGradient;
}

const Gradient& BrickColorConfiguration::GetExplosiveTrailColor()
{
    MakeExplosive();
    return *m_explosiveTrailColor;
}

void BrickColorConfiguration::MakeExplosive()
{
    // Each result is tested separately, so existing ones keep their address and references
    // returned earlier stay valid.
    if (!m_explosiveBrickMaterial) {
        m_explosiveBrickMaterial = std::make_shared<Material>(Base().explosiveBrickMaterial);
        m_explosiveBrickMaterial->color = brickColor;
        m_explosiveBrickMaterial->SetColor(SHADER_PROPERTY_NAME_TEXTURECOLOR, explosiveColor);
        // The glow of the explosive brick: its explosive colour shining through the surface.
        m_explosiveBrickMaterial->SetColor(SHADER_PROPERTY_NAME_EMISSION,
                                           glm::vec4(glm::vec3(explosiveColor) * EXPLOSIVE_EMISSION, 1.0f));
    }
    const glm::vec3 brick(brickColor);
    const glm::vec3 glow(explosiveColor);
    if (!m_explosiveMainGradient) {
        m_explosiveMainGradient =
            std::make_shared<Gradient>(Gradient{{{brick, 0.0f}, {glow, 1.0f}}, MAIN_GRADIENT_ALPHA_KEYS});
    }
    if (!m_explosiveTrailGradient) {
        m_explosiveTrailGradient = std::make_shared<Gradient>(
            Gradient{{{brick, 0.0f}, {COLOR_WHITE, 1.0f}}, TRAIL_GRADIENT_ALPHA_KEYS});
    }
    if (!m_explosiveTrailColor) {
        // Both ends hold the same colour and the same alpha, so this gradient is one solid glow
        // along its length.
        m_explosiveTrailColor =
            std::make_shared<Gradient>(Gradient{{{glow, 0.0f}, {glow, 1.0f}}, TRAIL_GRADIENT_ALPHA_KEYS});
    }
}

} // namespace kelvane
