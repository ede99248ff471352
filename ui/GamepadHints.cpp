/*
 * Builds a centred row of button glyphs with captions for menus. Build works in two passes: the
 * first creates and measures the captions, the second places glyphs and captions from left to
 * right, since the starting x depends on the total width. Each glyph starts with its Xbox shape
 * and colour and carries the PlayStation pair for GamepadButtonSprite to use.
 */
#include "ui/GamepadHints.h"

#include <algorithm>

#include "foundation/GamepadButtonSprite.h"
#include "foundation/GamepadStateVisibilityToggle.h"
#include "foundation/MultilanguageString.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/MenuScreens.h"

namespace kelvane {
namespace {
using B = GamepadProfile::Button;

// Each face button's colour on the two kinds of pad.
glm::vec4 XboxColor(B button)
{
    switch (button) {
    case B::A: return {0.42f, 0.86f, 0.32f, 1.0f};
    case B::B: return {0.96f, 0.36f, 0.33f, 1.0f};
    case B::X: return {0.32f, 0.62f, 1.0f, 1.0f};
    case B::Y: return {1.0f, 0.82f, 0.26f, 1.0f};
    default: return glm::vec4(1.0f);
    }
}

// Buttons other than the four face buttons get white, which goes with the plain circle the glyph
// methods return for them.
glm::vec4 PlaystationColor(B button)
{
    switch (button) {
    case B::A: return {0.55f, 0.7f, 1.0f, 1.0f};
    case B::B: return {1.0f, 0.45f, 0.45f, 1.0f};
    case B::X: return {1.0f, 0.55f, 0.85f, 1.0f};
    case B::Y: return {0.35f, 0.9f, 0.75f, 1.0f};
    default: return glm::vec4(1.0f);
    }
}
} // namespace

const char* GamepadHints::XboxGlyph(B button)
{
    switch (button) {
    case B::A: return "PadA";
    case B::B: return "PadB";
    case B::X: return "PadX";
    case B::Y: return "PadY";
    default: return "Circle";
    }
}

const char* GamepadHints::PlaystationGlyph(B button)
{
    switch (button) {
    case B::A: return "PadCross";
    case B::B: return "PadCircle";
    case B::X: return "PadSquare";
    case B::Y: return "PadTriangle";
    default: return "Circle";
    }
}

GameObject& GamepadHints::Build(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position,
                                const std::vector<Hint>& hints, const std::string& sortingLayer, int order)
{
    GameObject& row = MenuScreens::Child(scene, parent, name, position);
    // The hints get a child of their own, so that the toggle on the row is not switched off
    // together with what it hides.
    GameObject& shown = MenuScreens::Child(scene, row.transform(), "Hints", glm::vec3(0.0f));
    // Each hint as wide as its glyph and the longer of its two captions, so a language change never
    // makes two hints meet.
    std::vector<TextRenderer*> labels;
    std::vector<float> widths;
    float total = 0.0f;
    for (const Hint& hint : hints) {
        GameObject& label = MenuScreens::Child(scene, shown.transform(), "Label", glm::vec3(0.0f));
        const MultilanguageString& caption = TextTable::Text(hint.textKey);
        TextRenderer& text = MenuScreens::AddBilingualText(label, caption, TEXT_POINTS, {0.85f, 0.9f, 1.0f, 1.0f}, order,
                                                          TextRenderer::Alignment::Left, sortingLayer);
        text.wordWrapping = false;
        float longest = 0.0f;
        // The current language comes last on purpose: the label keeps the words of the final
        // SetText.
        for (const std::string& words : {caption.english(), caption.spanish(), caption.GetString()}) {
            text.SetText(words);
            text.ForceMeshUpdate();
            longest = std::max(longest, text.textSize().x * label.transform().localScale().x);
        }
        labels.push_back(&text);
        widths.push_back(GLYPH_SIZE + GLYPH_GAP + longest);
        total += widths.back();
    }
    // The empty case is tested because `size() - 1` is unsigned and would wrap to a huge number.
    total += HINT_GAP * static_cast<float>(hints.empty() ? 0 : hints.size() - 1);
    // Captions 1.0 and 2.0 wide give widths 1.8 and 2.8, total 4.6 + 0.6 = 5.2. The row starts at
    // x = -2.6, the second hint at -2.6 + 1.8 + 0.6 = -0.2, and it ends at 2.6.
    float x = -0.5f * total;
    for (std::size_t i = 0; i < hints.size(); ++i) {
        const Hint& hint = hints[i];
        // `x` is a hint's left edge, while a sprite is placed by its centre, hence half a glyph
        // more.
        GameObject& glyph = MenuScreens::Child(scene, shown.transform(), "Glyph", {x + GLYPH_SIZE * 0.5f, 0.0f, 0.0f});
        MenuScreens::AddSprite(glyph, Sprite::Shape(XboxGlyph(hint.button), glm::vec2(GLYPH_SIZE)), XboxColor(hint.button),
                               order, sortingLayer);
        GamepadButtonSprite& sprite = glyph.AddComponent<GamepadButtonSprite>();
        sprite.playstationSprite = Sprite::Shape(PlaystationGlyph(hint.button), glm::vec2(GLYPH_SIZE));
        sprite.playstationColor = PlaystationColor(hint.button);
        // The text is left-aligned, so this is where its words begin.
        labels[i]->gameObject().transform().SetLocalPosition({x + GLYPH_SIZE + GLYPH_GAP, 0.0f, 0.0f});
        x += widths[i] + HINT_GAP;
    }
    GamepadStateVisibilityToggle& toggle = row.AddComponent<GamepadStateVisibilityToggle>();
    toggle.onGamepadConnected = shown.ref();
    return row;
}

} // namespace kelvane
