#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"
#include "ui/MenuAnimation.h"
#include "ui/MenuAnimationPreset.h"
#include "ui/MultiFader.h"

namespace kelvane {

class ButtonHandler;
class LensFlare;
class LineRenderer;
class Rigidbody;
class SpriteRenderer;
class TextRenderer;
struct Material;

// The kinds of MultiFader items, kept together here because each is a few lines over one target.
// Every item holds its target by Ref: a target destroyed during a fade is skipped. SetActive acts on the
// target's object.
using MultiFaderItem = MultiFader::MultiFaderItem;
using ActivationSetting = MultiFader::ActivationSetting;

// The renderer's alpha; its colour channels are kept.
class MultiFaderItem_SpriteRenderer : public MultiFaderItem {
public:
    MultiFaderItem_SpriteRenderer(SpriteRenderer& renderer, float from, float to, ActivationSetting activation);
    void OnFadeInit() override;
    void RenderFirstFrame() override { Apply(fromValue); }
    void RenderLerp(float t) override { Apply(Lerp(t)); }
    void RenderFinalFrame() override { Apply(toValue); }
    void SetActive(bool active) override;

private:
    void Apply(float alpha);
    Ref<SpriteRenderer> m_renderer;
    glm::vec4 m_color{1.0f};
};

// Every renderer's alpha, each keeping its own colour channels.
class MultiFaderItem_SpriteRendererArray : public MultiFaderItem {
public:
    MultiFaderItem_SpriteRendererArray(float from, float to, ActivationSetting activation,
                                       const std::vector<SpriteRenderer*>& renderers);
    void OnFadeInit() override;
    void RenderFirstFrame() override { Apply(fromValue); }
    void RenderLerp(float t) override { Apply(Lerp(t)); }
    void RenderFinalFrame() override { Apply(toValue); }
    void SetActive(bool active) override;
    std::size_t size() const { return m_renderers.size(); }

private:
    void Apply(float alpha);
    std::vector<Ref<SpriteRenderer>> m_renderers;
    std::vector<glm::vec4> m_colors; // made once, re-read at each run
};

// A text's colour alpha.
class MultiFaderItem_TMP : public MultiFaderItem {
public:
    MultiFaderItem_TMP(TextRenderer& text, float from, float to, ActivationSetting activation);
    void OnFadeInit() override;
    void RenderFirstFrame() override { Apply(fromValue); }
    void RenderLerp(float t) override { Apply(Lerp(t)); }
    void RenderFinalFrame() override { Apply(toValue); }
    void SetActive(bool active) override;

private:
    void Apply(float alpha);
    Ref<TextRenderer> m_text;
    glm::vec4 m_color{1.0f};
};

// Every text's colour alpha; never activates or deactivates.
class MultiFaderItem_TMPArray : public MultiFaderItem {
public:
    MultiFaderItem_TMPArray(float from, float to, const std::vector<TextRenderer*>& texts);
    void OnFadeInit() override;
    void RenderFirstFrame() override { Apply(fromValue); }
    void RenderLerp(float t) override { Apply(Lerp(t)); }
    void RenderFinalFrame() override { Apply(toValue); }
    void SetActive(bool active) override;
    std::size_t size() const { return m_texts.size(); }

private:
    void Apply(float alpha);
    std::vector<Ref<TextRenderer>> m_texts;
    std::vector<glm::vec4> m_colors;
};

// A flare's brightness.
class MultiFaderItem_LensFlare : public MultiFaderItem {
public:
    MultiFaderItem_LensFlare(LensFlare& flare, float from, float to, ActivationSetting activation);
    void RenderFirstFrame() override { Apply(fromValue); }
    void RenderLerp(float t) override { Apply(Lerp(t)); }
    void RenderFinalFrame() override { Apply(toValue); }
    void SetActive(bool active) override;

private:
    void Apply(float brightness);
    Ref<LensFlare> m_flare;
};

// The alpha of the button's sprite colour as it was when the item was made, through the button (so
// its normal look follows).
class MultiFaderItem_ButtonHandlerAlpha : public MultiFaderItem {
public:
    MultiFaderItem_ButtonHandlerAlpha(ButtonHandler& button, float from, float to, ActivationSetting activation);
    void RenderFirstFrame() override { Apply(fromValue); }
    void RenderLerp(float t) override { Apply(Lerp(t)); }
    void RenderFinalFrame() override { Apply(toValue); }
    void SetActive(bool active) override;

private:
    void Apply(float alpha);
    Ref<ButtonHandler> m_button;
    glm::vec4 m_color{1.0f};
};

// The alphas of a line's first two gradient alpha keys: key 0 runs from -> to, key 1 from2 -> to2.
// A gradient with fewer keys has only those it holds written.
class MultiFaderItem_LineRendererAlpha : public MultiFaderItem {
public:
    MultiFaderItem_LineRendererAlpha(LineRenderer& line, float from, float to, float from2, float to2,
                                     ActivationSetting activation);
    void RenderFirstFrame() override { Apply(fromValue, m_from2); }
    void RenderLerp(float t) override { Apply(Lerp(t), m_from2 + (m_to2 - m_from2) * t); }
    void RenderFinalFrame() override { Apply(toValue, m_to2); }
    void SetActive(bool active) override;

private:
    void Apply(float alpha0, float alpha1);
    Ref<LineRenderer> m_line;
    float m_from2;
    float m_to2;
};

// A shared material's colour property `attribute` ("_Color", "_TintColor"): its rgb as read on the first
// frame, with the alpha animated. The material is owned by a pool or preset that outlives the fade.
class MultiFaderItem_MaterialColor : public MultiFaderItem {
public:
    MultiFaderItem_MaterialColor(Material& material, std::string attribute, float fromAlpha, float toAlpha,
                                 ActivationSetting activation);
    void RenderFirstFrame() override;
    void RenderLerp(float t) override;
    void RenderFinalFrame() override { Apply(toValue); }
    void SetActive(bool) override {}

    // Between the ends the alpha is the straight fade raised to this power: above 1 the material stays
    // faint while the rest of the menu is half faded (the main menu's decor bricks, which would otherwise
    // show through its half-faded buttons).
    float alphaExponent = 1.0f;

private:
    void Apply(float alpha);
    Material* m_material;
    std::string m_attribute;
    glm::vec3 m_rgb{1.0f};
};

// A scrolling background's `parallax` (its scroll speed), and optionally its scroll direction at the
// start and at the end. Works on any scroller with public `parallax` (float) and `scrollVertically`
// (bool) fields, such as the level background's BackgroundScroller: use For(scroller, ...).
class MultiFaderItem_BackgroundScrollerSpeed : public MultiFaderItem {
public:
    enum class ScrollingDirection : int { None = 0, Vertical = 1, Horizontal = 2 };

    MultiFaderItem_BackgroundScrollerSpeed(Component& scroller, float& parallax, bool& scrollVertically, float from,
                                           float to, ScrollingDirection startDirection, ScrollingDirection endDirection,
                                           ActivationSetting activation);
    template <class Scroller>
    static std::unique_ptr<MultiFaderItem_BackgroundScrollerSpeed> For(Scroller& scroller, float from, float to,
                                                                       ScrollingDirection start, ScrollingDirection end,
                                                                       ActivationSetting activation)
    {
        return std::make_unique<MultiFaderItem_BackgroundScrollerSpeed>(scroller, scroller.parallax,
                                                                        scroller.scrollVertically, from, to, start,
                                                                        end, activation);
    }
    void OnFadeInit() override;
    void RenderFirstFrame() override { Apply(fromValue); }
    void RenderLerp(float t) override { Apply(Lerp(t)); }
    void RenderFinalFrame() override;
    void SetActive(bool active) override;

private:
    void Apply(float parallax);
    Ref<Component> m_scroller;
    float* m_parallax;
    bool* m_scrollVertically;
    ScrollingDirection m_startDirection;
    ScrollingDirection m_endDirection;
};

// A transform's local scale between two vectors.
class MultiFaderItem_TransformScale : public MultiFaderItem {
public:
    MultiFaderItem_TransformScale(Transform& transform, const glm::vec3& from, const glm::vec3& to,
                                  ActivationSetting activation);
    void RenderFirstFrame() override { Apply(m_from); }
    void RenderLerp(float t) override { Apply(m_from + (m_to - m_from) * t); }
    void RenderFinalFrame() override { Apply(m_to); }
    void SetActive(bool active) override;

private:
    void Apply(const glm::vec3& scale);
    Ref<GameObject> m_object;
    glm::vec3 m_from;
    glm::vec3 m_to;
};

class MultiFaderItem_TransformScaleArray : public MultiFaderItem {
public:
    MultiFaderItem_TransformScaleArray(const glm::vec3& from, const glm::vec3& to, ActivationSetting activation,
                                       const std::vector<Transform*>& transforms);
    void RenderFirstFrame() override { Apply(m_from); }
    void RenderLerp(float t) override { Apply(m_from + (m_to - m_from) * t); }
    void RenderFinalFrame() override { Apply(m_to); }
    void SetActive(bool active) override;

private:
    void Apply(const glm::vec3& scale);
    std::vector<Ref<GameObject>> m_objects;
    glm::vec3 m_from;
    glm::vec3 m_to;
};

// A transform's local position, with the parameter smoothed.
class MultiFaderItem_TransformMove : public MultiFaderItem {
public:
    enum class SmoothType : int { None = 0, Sin = 1, Cos = 2, SmoothStep = 3 };

    MultiFaderItem_TransformMove(Transform& transform, const glm::vec3& from, const glm::vec3& to, SmoothType smoothing,
                                 ActivationSetting activation);
    // None: t; Sin: sin(t pi/2); Cos: 1 - cos(t pi/2); SmoothStep: 3t^2 - 2t^3.
    static float Smooth(SmoothType type, float t);
    void RenderFirstFrame() override { Apply(m_from); }
    void RenderLerp(float t) override { Apply(m_from + (m_to - m_from) * Smooth(m_smoothing, t)); }
    void RenderFinalFrame() override { Apply(m_to); }
    void SetActive(bool active) override;

private:
    void Apply(const glm::vec3& position);
    Ref<GameObject> m_object;
    glm::vec3 m_from;
    glm::vec3 m_to;
    SmoothType m_smoothing;
};

// A kinematic body moved to the positions at its next physics steps (it pushes what it meets).
class MultiFaderItem_RigidbodyMove : public MultiFaderItem {
public:
    MultiFaderItem_RigidbodyMove(Rigidbody& body, const glm::vec3& from, const glm::vec3& to,
                                 ActivationSetting activation);
    void RenderFirstFrame() override { Apply(m_from); }
    void RenderLerp(float t) override { Apply(m_from + (m_to - m_from) * t); }
    void RenderFinalFrame() override { Apply(m_to); }
    void SetActive(bool active) override;

private:
    void Apply(const glm::vec3& position);
    Ref<Rigidbody> m_body;
    glm::vec3 m_from;
    glm::vec3 m_to;
};

// A menu between its own local pose and the preset's off-screen pose (through the sub-animation pose
// for a dual preset). Open and Unhide come in from the preset's pose; Close and Hide go out to it. The
// menu's own pose is read when the item is made. The preset is prepared (OnAwake) if it was not yet.
class MultiFaderItem_Menu : public MultiFaderItem {
public:
    MultiFaderItem_Menu(Transform& transform, MenuAnimationPreset& preset, MenuAnimation animation,
                        ActivationSetting activation);
    void RenderFirstFrame() override { Apply(0.0f); }
    void RenderLerp(float t) override { Apply(t); }
    void RenderFinalFrame() override { Apply(1.0f); }
    void SetActive(bool active) override;

private:
    void Apply(float t);
    Ref<GameObject> m_object;
    MenuPose m_from;
    MenuPose m_to;
    MenuPose m_sub;
    bool m_dual = false;
    float m_startT = 0.5f;
};

} // namespace kelvane
