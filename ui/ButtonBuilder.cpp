/*
 * Assembles a complete button out of scene objects. The root object carries the body sprite, the
 * collider and the ButtonHandler, while child objects hold the decorations, the gamepad highlight
 * and the caption. Margins and offsets are fractions of the body's shorter side, so a button keeps
 * its proportions at other sizes, and sorting orders are offsets from the style's. The root's
 * layer is settled first because the children copy it, and the handler is filled in last because
 * it refers to the caption and the highlight. The bilingual variant swaps the captions in the
 * style and goes through the same build.
 */
#include "ui/ButtonBuilder.h"

#include <algorithm>

#include "foundation/MultilanguageField.h"
#include "foundation/MultilanguageString.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/AnimationTools.h"
#include "ui/ButtonHandler.h"
#include "ui/CaptionFit.h"

namespace kelvane {
namespace {

// Adds one decoration as a child of `button`, centred on it unless `offset` says otherwise. The
// layer is copied from the parent at this moment, so the parent's layer must be final before the
// call.
SpriteRenderer& Part(Scene& scene, GameObject& button, const char* name, const char* shape, glm::vec2 size,
                     const glm::vec4& color, int order, const ButtonStyle& style, glm::vec3 offset = glm::vec3(0.0f))
{
    GameObject& part = scene.CreateObject(name);
    part.transform().SetParent(&button.transform(), false);
    part.transform().SetLocalPosition(offset);
    part.SetLayer(button.layer());
    SpriteRenderer& sprite = part.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Shape(shape, glm::vec2(1.0f));
    // Nine-sliced: the corners keep the size they have on a button one unit high.
    sprite.sprite.size = glm::vec2(std::min(size.x, size.y));
    sprite.drawMode = SpriteRenderer::DrawMode::Sliced;
    sprite.size = size;
    sprite.color = color;
    sprite.SetSortingLayerName(style.sortingLayer);
    sprite.sortingOrder = style.sortingOrder + order;
    return sprite;
}

} // namespace

// An empty id names the object "Button", but the handler's own id stays empty, so looking the
// button up as "Button" does not find it.
ButtonHandler& ButtonBuilder::Build(Scene& scene, Transform* parent, const glm::vec3& position, const ButtonStyle& style)
{
    GameObject& object = scene.CreateObject(style.id.empty() ? "Button" : style.id);
    // Built inactive, woken once complete, so the button reads its finished look as its normal one.
    object.SetActive(false);
    if (parent) {
        object.transform().SetParent(parent, false);
        object.SetLayer(parent->gameObject().layer());
    }
    // An explicit layer wins over the one just taken from the parent. Both steps come before any
    // child is made, since the children read the layer from this object.
    if (style.layer >= 0) {
        object.SetLayer(style.layer);
    }
    object.transform().SetLocalPosition(position);

    const glm::vec2 size = style.size;
    // The shorter side is the unit for the margins below. With the default 3.6 by 1.1 body it is
    // 1.1, so the glow measures 4.59 by 2.09 and the shadow 3.985 by 1.485, lowered by 0.132.
    const float corner = std::min(size.x, size.y);
    SpriteRenderer& body = object.AddComponent<SpriteRenderer>();
    body.sprite = Sprite::Shape("RoundedRect", glm::vec2(corner));
    body.drawMode = SpriteRenderer::DrawMode::Sliced;
    body.size = size;
    body.color = style.color;
    body.SetSortingLayerName(style.sortingLayer);
    body.sortingOrder = style.sortingOrder;

    if (style.glow) {
        glm::vec4 halo = style.color;
        AnimationTools::ApplyColorBrightness(halo, 0.35f);
        halo.a = DECORATION_ALPHA;
        SpriteRenderer& glow = Part(scene, object, "Glow", "RoundedShadow", size + glm::vec2(corner * 0.9f), halo,
                                    GLOW_ORDER, style);
        // Additive drawing makes the halo brighten what lies behind it instead of covering it.
        glow.ownMaterial.additive = true;
    }
    Part(scene, object, "Shadow", "RoundedShadow", size + glm::vec2(corner * 0.35f),
         glm::vec4(0.0f, 0.0f, 0.05f, DECORATION_ALPHA), SHADOW_ORDER, style, glm::vec3(0.0f, -corner * 0.12f, 0.0f));
    // The lower half darker: the shine's ramp turned upside down, in black.
    SpriteRenderer& shade = Part(scene, object, "Shade", "RoundedGloss", size, glm::vec4(0.0f, 0.0f, 0.1f, DECORATION_ALPHA),
                                 SHADE_ORDER, style);
    shade.flipY = true;
    Part(scene, object, "Shine", "RoundedGloss", size - glm::vec2(corner * 0.12f), glm::vec4(1.0f, 1.0f, 1.0f, DECORATION_ALPHA),
         SHINE_ORDER, style, glm::vec3(0.0f, corner * 0.03f, 0.0f));
    glm::vec4 rim = style.color;
    AnimationTools::ApplyColorBrightness(rim, 0.38f);
    Part(scene, object, "Rim", "RoundedOutline", size, rim, RIM_ORDER, style);

    // The gamepad highlight: a bright ring just outside the body with a warm halo, shown only while the pad's
    // selection rests on this button.
    GameObject& highlight = scene.CreateObject("GamepadHighlight");
    highlight.transform().SetParent(&object.transform(), false);
    // Set before the two parts below are made, because they take their layer from this object and
    // not from the button.
    highlight.SetLayer(object.layer());
    const glm::vec2 ringSize = size + glm::vec2(corner * 0.24f);
    Part(scene, highlight, "HighlightRing", "RoundedOutline", ringSize, HIGHLIGHT_COLOR, HIGHLIGHT_ORDER, style);
    glm::vec4 halo = HIGHLIGHT_COLOR;
    halo.a = DECORATION_ALPHA;
    // One order above the button's own glow and still behind the body, so the highlight's halo
    // shows around the edge and not over the face.
    Part(scene, highlight, "HighlightGlow", "RoundedShadow", ringSize + glm::vec2(corner * 0.7f), halo, GLOW_ORDER + 1, style)
        .ownMaterial.additive = true;
    highlight.SetActive(false);

    GameObject& label = scene.CreateObject("Caption");
    label.transform().SetParent(&object.transform(), false);
    label.transform().SetLocalPosition({0.0f, corner * 0.02f, 0.0f});
    label.SetLayer(object.layer());
    TextRenderer& caption = label.AddComponent<TextRenderer>();
    caption.text = style.caption;
    caption.fontSize = style.fontSize;
    caption.alignment = TextRenderer::Alignment::Center;
    // The side margins come off here and the vertical one further down, in `room`. A 3.6 by 1.1
    // body gives a text box of 3.27 by 1.1 and a fitting room of 3.27 by 0.924.
    caption.rectSize = size - glm::vec2(corner * 0.3f, 0.0f);
    caption.wordWrapping = style.wrapCaption;
    caption.enableVertexGradient = true;
    caption.colorGradient = VertexGradient::Vertical(glm::vec4(1.0f), style.captionTint);
    caption.outlineWidth = 0.09f;
    glm::vec4 outline = style.color;
    AnimationTools::ApplyColorBrightness(outline, -0.65f);
    // The outline is opaque even when the button's colour is translucent.
    caption.outlineColor = glm::vec4(glm::vec3(outline), 1.0f);
    caption.SetSortingLayerName(style.sortingLayer);
    caption.sortingOrder = style.sortingOrder + CAPTION_ORDER;
    // A caption longer than the body (some Spanish ones) is made smaller to fit, never larger. One that
    // follows the language is fitted again for each language it shows.
    const glm::vec2 room = caption.rectSize - glm::vec2(0.0f, corner * 0.16f);
    CaptionFit::Fit(caption, style.fontSize, room);
    if (!style.spanishCaption.empty()) {
        // The field shows the language before the fit measures it.
        label.AddComponent<MultilanguageField>().spanish.text = style.spanishCaption;
    }
    // ButtonHandler::SetCaption looks for this component on the caption's object and runs it after
    // changing the text. Without it, the font size found by the single fit above stays as it is.
    if (!style.spanishCaption.empty() || style.keepFitted) {
        CaptionFit& fit = label.AddComponent<CaptionFit>();
        fit.fontSize = style.fontSize;
        fit.room = room;
    }

    // The touch area is the body alone; glow, shadow and highlight ring reach beyond it without
    // taking hits.
    object.AddComponent<BoxCollider2D>().size = size;

    // The handler works out on waking which parts of the pressed look apply, so its fields are
    // filled in before the object is activated.
    ButtonHandler& button = object.AddComponent<ButtonHandler>();
    button.id = style.id;
    button.textMesh = caption.refAs<TextRenderer>();
    button.gamepadHighlight = highlight.ref();
    glm::vec4 pressed = style.color;
    AnimationTools::ApplyColorBrightness(pressed, style.pressedBrightness);
    button.onPointerDownColor = pressed;
    button.onPointerDownScale = glm::vec3(style.pressedScale, style.pressedScale, 1.0f);
    button.onPointerDownMovement = glm::vec3(0.0f, -style.pressedSink, 0.0f);
    // The handler reads a gradient preset from the caption by itself, but not a plain gradient
    // like this one. It has to be handed over, or releasing the button would leave the pressed
    // gradient on the caption.
    button.SetDefaultTextGradient(caption.colorGradient);
    button.SetOnPointerDownTextGradient(VertexGradient::Vertical(glm::vec4(1.0f, 1.0f, 0.92f, 1.0f), style.captionTint * 0.85f));
    object.SetActive(true);
    return button;
}

// `style` is taken by value, so the caller's copy keeps its own captions. If the Spanish text is
// empty, no language field is added and the caption stays in English.
ButtonHandler& ButtonBuilder::BuildBilingual(Scene& scene, Transform* parent, const glm::vec3& position, ButtonStyle style,
                                            const MultilanguageString& caption)
{
    style.caption = caption.english(); // what the field takes as its English when it is prepared
    style.spanishCaption = caption.spanish();
    return Build(scene, parent, position, style);
}

} // namespace kelvane
