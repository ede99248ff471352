#include <gtest/gtest.h>

#include <cmath>

#include "OffscreenFieldView.h"
#include "PowerUpField.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"

namespace kelvane::test {
namespace {

// The power-ups drawn by the real renderer offscreen at 60 pixels per world unit (a 1080-pixel-wide
// phone shows the 9-unit field at 120).
class PowerUpLook : public OffscreenFieldView<PowerUpField, 540, 960> {};

// Every type as a menu icon (not spinning away from the viewer) in a grid of four columns, and the
// pickup particles of each colour: each token shows its own colour around a white icon on a dark rim.
TEST_F(PowerUpLook, EveryTypeHasItsOwnColourAndIcon)
{
    std::vector<glm::vec3> places;
    std::vector<PowerUp*> items;
    for (int i = 0; i < PowerUp::TYPE_SIZE; ++i) {
        const glm::vec3 at{-3.0f + 2.0f * static_cast<float>(i % 4), 6.0f - 2.0f * static_cast<float>(i / 4), 0.0f};
        GameObject& item = Instantiate(*run->templates().Get(PowerUpTemplates::TemplateName(static_cast<PowerUp::Type>(i))),
                                       at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        items.push_back(item.GetComponent<PowerUp>());
        items.back()->SetStaticMode(true);
        places.push_back(at);
    }
    powerUps->OnPickupPowerUp(*powerUps->GetTemplate(PowerUp::Type::LIFE_UP)->powerUp, {-2.0f, -3.5f, 0.0f}, glm::vec3(1.0f));
    powerUps->OnPickupPowerUp(*powerUps->GetTemplate(PowerUp::Type::SMALLER_PADDLE)->powerUp, {4.3f, -5.5f, 0.0f},
                                glm::vec3(1.0f));
    Frames(10);
    // Facing the viewer for the picture (they spin as they would in the menu).
    for (PowerUp* item : items) {
        item->visual()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    const Image image = surface.Capture();
    ASSERT_TRUE(surface.ok);
    image.WritePng(std::string(KELVANE_BIN_DIR) + "/power-ups.png");

    const PowerUpTemplates::Looks& looks = PowerUpTemplates::CurrentLooks();
    // The captions' gradients: white at the top, the pickup colour below.
    const VertexGradient& red = powerUps->GetVertexGradient(PowerUp::PickupEffectColor::Red)->colorGradient;
    EXPECT_EQ(red.topLeft, glm::vec4(1.0f));
    EXPECT_EQ(red.bottomRight, glm::vec4(glm::vec3(looks.scoreColorRed), 1.0f));
    for (int i = 0; i < PowerUp::TYPE_SIZE; ++i) {
        const glm::vec3 at = places[static_cast<std::size_t>(i)];
        const glm::vec4 color = looks.types[static_cast<std::size_t>(i)].color;
        // Between the icon and the rim: the token's own colour.
        const glm::vec4 body = At(image, at.x, at.y - 0.3f);
        EXPECT_NEAR(body.r, color.r, 0.12f) << PowerUp::TypeName(static_cast<PowerUp::Type>(i));
        EXPECT_NEAR(body.g, color.g, 0.12f) << PowerUp::TypeName(static_cast<PowerUp::Type>(i));
        EXPECT_NEAR(body.b, color.b, 0.12f) << PowerUp::TypeName(static_cast<PowerUp::Type>(i));
        for (int j = 0; j < i; ++j) {
            const glm::vec4 other = looks.types[static_cast<std::size_t>(j)].color;
            EXPECT_GT(std::abs(color.r - other.r) + std::abs(color.g - other.g) + std::abs(color.b - other.b), 0.15f)
                << PowerUp::TypeName(static_cast<PowerUp::Type>(i)) << " and " << PowerUp::TypeName(static_cast<PowerUp::Type>(j));
        }
    }
}

} // namespace
} // namespace kelvane::test
