/*
 * Writes a fade's values into the targets of its items: colours, brightness, line keys, materials,
 * scroll speed, scales, positions and menu poses. A run calls OnFadeInit first, where some items
 * re-read what they must keep, then RenderFirstFrame, RenderLerp and RenderFinalFrame, which pass
 * their value on to the item's Apply. Apply looks its target up again at each call and skips a
 * destroyed one, except for materials, which are held by a plain pointer. Where an item can be
 * activated, SetActive goes through the SetObjectActive helpers and so switches whole objects, not
 * single components.
 */
#include "ui/MultiFaderItems.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/LensFlare.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/ButtonHandler.h"

namespace kelvane {
namespace {

// Switches the object that owns the component, so its other components go on or off with it.
template <class T>
void SetObjectActive(const Ref<T>& target, bool active)
{
    if (T* t = target.get()) {
        t->gameObject().SetActive(active);
    }
}

// A Ref<GameObject> also matches the template above; C++ prefers the plain function when both fit
// equally, so this overload is chosen.
void SetObjectActive(const Ref<GameObject>& target, bool active)
{
    if (GameObject* o = target.get()) {
        o->SetActive(active);
    }
}

// Scale, move and menu items keep a Ref to the object and ask it for its transform at each Apply.
Ref<GameObject> ObjectOf(Transform& transform) { return transform.gameObject().ref(); }

} // namespace

// ---- sprites ---------------------------------------------------------------------------------------

MultiFaderItem_SpriteRenderer::MultiFaderItem_SpriteRenderer(SpriteRenderer& renderer, float from, float to,
                                                             ActivationSetting activation)
    : MultiFaderItem(from, to, activation), m_renderer(renderer.refAs<SpriteRenderer>()), m_color(renderer.color)
{
}

// Reads the colour again at each run, so a tint set since construction or since the last run
// survives the fade. The alpha read with it is not used.
void MultiFaderItem_SpriteRenderer::OnFadeInit()
{
    if (SpriteRenderer* r = m_renderer.get()) {
        m_color = r->color;
    }
}

// Sets the alpha outright instead of scaling the sprite's own: a sprite at alpha 0.4 faded from 0
// to 1 ends at 1. The rgb is written back too, so a tint changed in the middle of a run is
// overwritten at the next frame.
void MultiFaderItem_SpriteRenderer::Apply(float alpha)
{
    if (SpriteRenderer* r = m_renderer.get()) {
        r->color = glm::vec4(glm::vec3(m_color), alpha);
    }
}

void MultiFaderItem_SpriteRenderer::SetActive(bool active) { SetObjectActive(m_renderer, active); }

MultiFaderItem_SpriteRendererArray::MultiFaderItem_SpriteRendererArray(float from, float to, ActivationSetting activation,
                                                                       const std::vector<SpriteRenderer*>& renderers)
    : MultiFaderItem(from, to, activation)
{
    m_renderers.reserve(renderers.size());
    for (SpriteRenderer* r : renderers) {
        // Null entries are dropped, so size() can be smaller than the list passed in.
        if (r) {
            m_renderers.push_back(r->refAs<SpriteRenderer>());
        }
    }
    // One colour for each kept renderer, paired by index: {a, null, b} gives two of each.
    // OnFadeInit and Apply index m_colors by the renderer count, so the sizes must stay equal.
    // White stands until OnFadeInit reads the real colours.
    m_colors.assign(m_renderers.size(), glm::vec4(1.0f));
}

void MultiFaderItem_SpriteRendererArray::OnFadeInit()
{
    for (std::size_t i = 0; i < m_renderers.size(); ++i) {
        // A destroyed renderer keeps its slot and its old colour, so the indices after it still
        // match.
        if (const SpriteRenderer* r = m_renderers[i].get()) {
            m_colors[i] = r->color;
        }
    }
}

void MultiFaderItem_SpriteRendererArray::Apply(float alpha)
{
    for (std::size_t i = 0; i < m_renderers.size(); ++i) {
        if (SpriteRenderer* r = m_renderers[i].get()) {
            r->color = glm::vec4(glm::vec3(m_colors[i]), alpha);
        }
    }
}

void MultiFaderItem_SpriteRendererArray::SetActive(bool active)
{
    for (const auto& r : m_renderers) {
        SetObjectActive(r, active);
    }
}

// ---- texts -----------------------------------------------------------------------------------------

MultiFaderItem_TMP::MultiFaderItem_TMP(TextRenderer& text, float from, float to, ActivationSetting activation)
    : MultiFaderItem(from, to, activation), m_text(text.refAs<TextRenderer>()), m_color(text.color)
{
}

// Without this, a later run would write back the rgb the text had at construction.
void MultiFaderItem_TMP::OnFadeInit()
{
    if (TextRenderer* t = m_text.get()) {
        m_color = t->color;
    }
}

void MultiFaderItem_TMP::Apply(float alpha)
{
    if (TextRenderer* t = m_text.get()) {
        t->color = glm::vec4(glm::vec3(m_color), alpha);
    }
}

void MultiFaderItem_TMP::SetActive(bool active) { SetObjectActive(m_text, active); }

MultiFaderItem_TMPArray::MultiFaderItem_TMPArray(float from, float to, const std::vector<TextRenderer*>& texts)
    : MultiFaderItem(from, to, ActivationSetting::None)
{
    m_texts.reserve(texts.size());
    for (TextRenderer* t : texts) {
        if (t) {
            m_texts.push_back(t->refAs<TextRenderer>());
        }
    }
    // Sized after the null texts are dropped, because OnFadeInit and Apply use one index for both
    // vectors.
    m_colors.assign(m_texts.size(), glm::vec4(1.0f));
}

void MultiFaderItem_TMPArray::OnFadeInit()
{
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        if (const TextRenderer* t = m_texts[i].get()) {
            m_colors[i] = t->color;
        }
    }
}

// The texts share one alpha but keep their own rgb: halfway from 0 to 1, a red and a white text
// both stand at 0.5.
void MultiFaderItem_TMPArray::Apply(float alpha)
{
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        if (TextRenderer* t = m_texts[i].get()) {
            t->color = glm::vec4(glm::vec3(m_colors[i]), alpha);
        }
    }
}

// Still works on the objects although the constructor passes None: activationSetting is public and
// can be changed on a finished item.
void MultiFaderItem_TMPArray::SetActive(bool active)
{
    for (const auto& t : m_texts) {
        SetObjectActive(t, active);
    }
}

// ---- flares and buttons ----------------------------------------------------------------------------

MultiFaderItem_LensFlare::MultiFaderItem_LensFlare(LensFlare& flare, float from, float to, ActivationSetting activation)
    : MultiFaderItem(from, to, activation), m_flare(flare.refAs<LensFlare>())
{
}

// Brightness is a single number replaced whole, so there is nothing to save in an OnFadeInit.
void MultiFaderItem_LensFlare::Apply(float brightness)
{
    if (LensFlare* f = m_flare.get()) {
        f->brightness = brightness;
    }
}

void MultiFaderItem_LensFlare::SetActive(bool active) { SetObjectActive(m_flare, active); }

// The colour is captured here and not re-read at each run, unlike the sprite items. Make the item
// once the button has its lasting colour; a later change of rgb is undone by the next Apply.
MultiFaderItem_ButtonHandlerAlpha::MultiFaderItem_ButtonHandlerAlpha(ButtonHandler& button, float from, float to,
                                                                     ActivationSetting activation)
    : MultiFaderItem(from, to, activation), m_button(button.refAs<ButtonHandler>()), m_color(button.rendererColor())
{
}

void MultiFaderItem_ButtonHandlerAlpha::Apply(float alpha)
{
    if (ButtonHandler* b = m_button.get()) {
        b->SetRendererColor(glm::vec4(glm::vec3(m_color), alpha));
    }
}

void MultiFaderItem_ButtonHandlerAlpha::SetActive(bool active) { SetObjectActive(m_button, active); }

// ---- lines and materials ---------------------------------------------------------------------------

MultiFaderItem_LineRendererAlpha::MultiFaderItem_LineRendererAlpha(LineRenderer& line, float from, float to, float from2,
                                                                   float to2, ActivationSetting activation)
    : MultiFaderItem(from, to, activation), m_line(line.refAs<LineRenderer>()), m_from2(from2), m_to2(to2)
{
}

// Both ends of the line fade on the same t. With from 0, to 1, from2 0.5 and to2 0, t = 0.5 gives
// alpha0 = 0.5 and alpha1 = 0.25.
void MultiFaderItem_LineRendererAlpha::Apply(float alpha0, float alpha1)
{
    LineRenderer* line = m_line.get();
    if (!line) {
        return;
    }
    // Must stay a reference: the keys are edited in place in the line's own gradient, and a copy
    // would leave the line unchanged.
    auto& keys = line->colorGradient.alphaKeys;
    if (!keys.empty()) {
        keys[0].alpha = alpha0;
    }
    if (keys.size() > 1) {
        keys[1].alpha = alpha1;
    }
}

void MultiFaderItem_LineRendererAlpha::SetActive(bool active) { SetObjectActive(m_line, active); }

// Apply uses the pointer without a check, so the material has to stay alive until the last render
// call of the last run.
MultiFaderItem_MaterialColor::MultiFaderItem_MaterialColor(Material& material, std::string attribute, float fromAlpha,
                                                           float toAlpha, ActivationSetting activation)
    : MultiFaderItem(fromAlpha, toAlpha, activation), m_material(&material), m_attribute(std::move(attribute))
{
}

// The rgb is taken here and not in OnFadeInit, so RenderLerp and RenderFinalFrame rely on this
// call having come first; until then m_rgb is white.
void MultiFaderItem_MaterialColor::RenderFirstFrame()
{
    m_rgb = glm::vec3(m_material->color);
    Apply(fromValue);
}

void MultiFaderItem_MaterialColor::RenderLerp(float t)
{
    const float alpha = Lerp(t);
    // With exponent 2, a straight alpha of 0.5 becomes 0.25. Zero and one are unchanged by a
    // positive power, so a fade between them meets its first and final frames, which skip the
    // exponent. The max keeps a negative alpha out of std::pow, which gives NaN for a negative
    // base with a fractional exponent.
    Apply(alphaExponent == 1.0f ? alpha : std::pow(std::max(alpha, 0.0f), alphaExponent));
}

void MultiFaderItem_MaterialColor::Apply(float alpha) { m_material->SetColor(m_attribute, glm::vec4(m_rgb, alpha)); }

// ---- backgrounds -----------------------------------------------------------------------------------

MultiFaderItem_BackgroundScrollerSpeed::MultiFaderItem_BackgroundScrollerSpeed(
    Component& scroller, float& parallax, bool& scrollVertically, float from, float to, ScrollingDirection startDirection,
    ScrollingDirection endDirection, ActivationSetting activation)
    : MultiFaderItem(from, to, activation), m_scroller(scroller.ref()), m_parallax(&parallax),
      m_scrollVertically(&scrollVertically), m_startDirection(startDirection), m_endDirection(endDirection)
{
}

// None leaves the scroller's direction as it is. A start direction holds for the whole run, until
// RenderFinalFrame sets the end direction.
void MultiFaderItem_BackgroundScrollerSpeed::OnFadeInit()
{
    if (m_scroller && m_startDirection != ScrollingDirection::None) {
        *m_scrollVertically = m_startDirection == ScrollingDirection::Vertical;
    }
}

void MultiFaderItem_BackgroundScrollerSpeed::Apply(float parallax)
{
    // For() passes references to the scroller's own fields, so m_parallax and m_scrollVertically
    // may be followed only while m_scroller is alive.
    if (m_scroller) {
        *m_parallax = parallax;
    }
}

void MultiFaderItem_BackgroundScrollerSpeed::RenderFinalFrame()
{
    Apply(toValue);
    if (m_scroller && m_endDirection != ScrollingDirection::None) {
        *m_scrollVertically = m_endDirection == ScrollingDirection::Vertical;
    }
}

void MultiFaderItem_BackgroundScrollerSpeed::SetActive(bool active) { SetObjectActive(m_scroller, active); }

// ---- transforms ------------------------------------------------------------------------------------

MultiFaderItem_TransformScale::MultiFaderItem_TransformScale(Transform& transform, const glm::vec3& from,
                                                             const glm::vec3& to, ActivationSetting activation)
    : MultiFaderItem(from.x, to.x, activation), m_object(ObjectOf(transform)), m_from(from), m_to(to)
{
}

// The vectors come from m_from and m_to. Changing the public fromValue or toValue afterwards has
// no effect on the scale, since those hold just the x components.
void MultiFaderItem_TransformScale::Apply(const glm::vec3& scale)
{
    if (GameObject* o = m_object.get()) {
        o->transform().SetLocalScale(scale);
    }
}

void MultiFaderItem_TransformScale::SetActive(bool active) { SetObjectActive(m_object, active); }

MultiFaderItem_TransformScaleArray::MultiFaderItem_TransformScaleArray(const glm::vec3& from, const glm::vec3& to,
                                                                       ActivationSetting activation,
                                                                       const std::vector<Transform*>& transforms)
    : MultiFaderItem(from.x, to.x, activation), m_from(from), m_to(to)
{
    for (Transform* t : transforms) {
        // Nulls can be skipped without further care, as no second vector is paired with m_objects
        // by index.
        if (t) {
            m_objects.push_back(ObjectOf(*t));
        }
    }
}

void MultiFaderItem_TransformScaleArray::Apply(const glm::vec3& scale)
{
    for (const auto& object : m_objects) {
        if (GameObject* o = object.get()) {
            o->transform().SetLocalScale(scale);
        }
    }
}

void MultiFaderItem_TransformScaleArray::SetActive(bool active)
{
    for (const auto& o : m_objects) {
        SetObjectActive(o, active);
    }
}

MultiFaderItem_TransformMove::MultiFaderItem_TransformMove(Transform& transform, const glm::vec3& from,
                                                           const glm::vec3& to, SmoothType smoothing,
                                                           ActivationSetting activation)
    : MultiFaderItem(from.x, to.x, activation), m_object(ObjectOf(transform)), m_from(from), m_to(to),
      m_smoothing(smoothing)
{
}

// Each curve maps 0 to 0 and 1 to 1, so the move joins its first and final frames without a jump.
// At t = 0.5, Sin gives about 0.71 (fast start, slow end), Cos about 0.29 (slow start, fast end)
// and SmoothStep 0.5, slow at both ends.
float MultiFaderItem_TransformMove::Smooth(SmoothType type, float t)
{
    const float halfPi = glm::half_pi<float>();
    switch (type) {
    case SmoothType::Sin: return std::sin(t * halfPi);
    case SmoothType::Cos: return 1.0f - std::cos(t * halfPi);
    case SmoothType::SmoothStep: return t * t * (3.0f - 2.0f * t);
    // Leaves the switch for the linear return below, which also serves a value outside the
    // enumerators.
    case SmoothType::None: break;
    }
    return t;
}

void MultiFaderItem_TransformMove::Apply(const glm::vec3& position)
{
    if (GameObject* o = m_object.get()) {
        o->transform().SetLocalPosition(position);
    }
}

void MultiFaderItem_TransformMove::SetActive(bool active) { SetObjectActive(m_object, active); }

MultiFaderItem_RigidbodyMove::MultiFaderItem_RigidbodyMove(Rigidbody& body, const glm::vec3& from, const glm::vec3& to,
                                                           ActivationSetting activation)
    : MultiFaderItem(from.x, to.x, activation), m_body(body.refAs<Rigidbody>()), m_from(from), m_to(to)
{
}

// Hands the goal to the body instead of writing the transform, as the scale and move items do.
void MultiFaderItem_RigidbodyMove::Apply(const glm::vec3& position)
{
    if (Rigidbody* b = m_body.get()) {
        b->MovePosition(position);
    }
}

void MultiFaderItem_RigidbodyMove::SetActive(bool active) { SetObjectActive(m_body, active); }

// ---- menus -----------------------------------------------------------------------------------------

MultiFaderItem_Menu::MultiFaderItem_Menu(Transform& transform, MenuAnimationPreset& preset, MenuAnimation animation,
                                         ActivationSetting activation)
    : MultiFaderItem(0.0f, 1.0f, activation), m_object(ObjectOf(transform))
{
    // Has to run before pose() and subPose() are read below, so that they come from a prepared
    // preset.
    preset.OnAwake();
    // Taken as the menu's resting pose. An item made while the menu is displaced, say halfway
    // through another animation, would open to or close from that displaced pose.
    const MenuPose own{transform.localPosition(), transform.localRotation(), transform.localScale()};
    const bool comesIn = animation == MenuAnimation::Open || animation == MenuAnimation::Unhide;
    m_from = comesIn ? preset.pose() : own;
    m_to = comesIn ? own : preset.pose();
    // A plain preset leaves m_dual false, and then m_sub and m_startT go unused.
    if (auto* dual = dynamic_cast<MenuAnimationPresetDual*>(&preset)) {
        m_dual = true;
        m_sub = dual->subPose();
        m_startT = dual->subAnimation.startT;
    }
}

// Takes the fade's t itself, not a value from Lerp, so fromValue and toValue play no part in the
// pose.
void MultiFaderItem_Menu::Apply(float t)
{
    GameObject* o = m_object.get();
    if (!o) {
        return;
    }
    const MenuPose p = m_dual ? MenuPose::LerpThrough(m_from, m_sub, m_to, m_startT, t) : MenuPose::Lerp(m_from, m_to, t);
    // Position, rotation and scale are all written at each call, so other code that moves the menu
    // during the fade is overridden.
    o->transform().SetLocalPosition(p.position);
    o->transform().SetLocalRotation(p.rotation);
    o->transform().SetLocalScale(p.scale);
}

void MultiFaderItem_Menu::SetActive(bool active) { SetObjectActive(m_object, active); }

} // namespace kelvane
