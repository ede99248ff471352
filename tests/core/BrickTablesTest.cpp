/*
 * Builds BrickTables from small lists and checks what the lookups hand back: presets and colours
 * by name, the first entry where names clash, and the colours, gradients and materials worked out
 * from each configuration. LogCapture is created before Build where messages matter, because
 * duplicates are reported while the tables are being filled.
 */
#include <gtest/gtest.h>

#include "BrickFixtures.h"
#include "platform/objects/Log.h"

namespace kelvane {
namespace {

TEST(BrickTables, LooksUpByNameWithTheFirstPresetForTheEmptyName)
{
    LogCapture log;
    BrickTables tables;
    test::BuildSmallTables(tables);
    EXPECT_EQ(tables.GetBrickPreset("")->name, "Standard");
    EXPECT_EQ(tables.GetBrickPreset("Switch")->name, "Switch");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(tables.GetBrickPreset("Glass"), nullptr);
    EXPECT_EQ(tables.GetBrickColorConfiguration(std::string("Mauve")), nullptr);
    // A missing name is handled like an unknown one: null comes back and a message is logged, with
    // nothing after the colon.
    EXPECT_EQ(tables.GetBrickColorConfiguration(std::nullopt), nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[GetBrickPreset] Name not found: Glass",
                                                     "[BrickColorConfiguration] Name not found: Mauve",
                                                     "[BrickColorConfiguration] Name not found: "}));

    BrickTables empty;
    EXPECT_EQ(empty.GetBrickPreset(""), nullptr);
}

TEST(BrickTables, KeepsTheFirstOfTwoEqualNamesAndSaysSoOnce)
{
    LogCapture log;
    std::vector<BrickPreset> presets = test::SmallPresets();
    // The second "Switch" differs in its templates, and the second "Blue" below in its colour, so
    // the lookups can tell which entry was kept.
    presets.push_back({"Switch", "Other", "Other", true, false, true, false});
    std::vector<BrickColorConfiguration> colors = test::SmallColors();
    colors.push_back(colors[1]);
    colors.back().brickColor = {0.5f, 0.5f, 0.5f, 1.0f};
    BrickTables tables;
    tables.Build(presets, colors, {});
    // The order matters in this comparison: Build reports the colour clash before the preset
    // clash.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Duplicated brick color configuration name \"Blue\" Unable to add to dictionary. Names should be unique.",
                  "Duplicated brick preset name \"Switch\" Unable to add to dictionary. Names should be unique."}));
    EXPECT_EQ(tables.GetBrickPreset("Switch")->staticTemplate, "BrickSwitch");
    EXPECT_EQ(tables.GetBrickColorConfiguration(std::string("Blue"))->brickColor, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(BrickTables, BrightensParticlesByAQuarterAfterTakingTheTextGradient)
{
    std::vector<BrickColorConfiguration> colors(3);
    colors[0].name = "Black";
    colors[0].particleColor = {0.0f, 0.0f, 0.0f, 0.5f};
    colors[1].name = "White";
    colors[1].particleColor = {1.0f, 1.0f, 1.0f, 1.0f};
    colors[2].name = "Half";
    colors[2].particleColor = {0.5f, 0.2f, 1.0f, 1.0f};
    BrickTables tables;
    tables.Build({}, colors, {});
    const auto& black = *tables.GetBrickColorConfiguration(std::string("Black"));
    // Each colour channel moves a quarter of the way to 1, so 0 becomes 0.25, 0.5 becomes 0.625,
    // 0.2 becomes 0.4 and 1 stays 1. Alpha is left at 0.5.
    EXPECT_EQ(black.particleColor, glm::vec4(0.25f, 0.25f, 0.25f, 0.5f));
    // The text gradient still starts at pure black, so it was taken before the brightening. It is
    // opaque even though the particle colour is not.
    EXPECT_EQ(black.vertexGradientWrapper()->colorGradient.bottomLeft, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(black.vertexGradientWrapper()->colorGradient.topRight, glm::vec4(1.0f));
    EXPECT_EQ(tables.GetBrickColorConfiguration(std::string("White"))->particleColor, glm::vec4(1.0f));
    const glm::vec4 half = tables.GetBrickColorConfiguration(std::string("Half"))->particleColor;
    EXPECT_FLOAT_EQ(half.r, 0.625f);
    EXPECT_FLOAT_EQ(half.g, 0.4f);
    EXPECT_FLOAT_EQ(half.b, 1.0f);
}

TEST(BrickTables, MakesEachMaterialAndGradientOnceFromTheBaseMaterials)
{
    BrickBaseMaterials base;
    base.brickMaterial.color = {1.0f, 1.0f, 1.0f, 0.8f};
    base.explosiveBrickMaterial.shader = "Explosive";
    std::vector<BrickColorConfiguration> colors = test::SmallColors();
    colors[0].explosiveColor = {1.0f, 1.0f, 0.0f, 1.0f};
    BrickTables tables;
    tables.Build({}, colors, base);
    BrickColorConfiguration& red = *tables.GetBrickColorConfiguration(std::string("Red"));

    const Gradient& main = red.GetExplosiveMainGradient();
    Material& explosive = red.GetExplosiveBrickMaterial();
    // Addresses are compared, not values: a second call must return the same object, or references
    // held by callers would go out of step.
    EXPECT_EQ(&red.GetExplosiveMainGradient(), &main);
    EXPECT_EQ(&red.GetExplosiveBrickMaterial(), &explosive);
    EXPECT_EQ(explosive.shader, "Explosive");
    EXPECT_EQ(explosive.GetColor("_TexColor"), glm::vec4(1.0f, 1.0f, 0.0f, 1.0f));
    // The gradient runs from the brick colour to the explosive colour. It is still opaque at 0.75,
    // so the fade to alpha 0 falls within the last quarter.
    EXPECT_EQ(main.Evaluate(0.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(main.Evaluate(1.0f), glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(main.Evaluate(0.75f).a, 1.0f);
    EXPECT_EQ(red.GetExplosiveTrailGradient().Evaluate(1.0f), glm::vec4(1.0f));

    Material& brick = red.GetBrickMaterial();
    EXPECT_EQ(&red.GetBrickMaterial(), &brick);
    EXPECT_EQ(brick.color, glm::vec4(1.0f, 0.0f, 0.0f, 0.8f)); // the base decides the alpha
    EXPECT_EQ(red.GetAlphaBrickMaterial().color.a, 1.0f);
}

} // namespace
} // namespace kelvane
