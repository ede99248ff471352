#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/objects/Component.h"
#include "platform/input/PointerHandler.h"
#include "platform/objects/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/text/TextGradient.h"

namespace kelvane {

class Runtime;
class SpriteRenderer;
class TextRenderer;

// An on-screen button: the sprite on this object (with a BoxCollider2D the pointer raycasters hit)
// shows a "pressed" look while the pointer is down on it or over it, or while the gamepad highlights it,
// and a click plays the click sound, gives a short pulse and calls the one callback.
//
// The pressed look changes only what is configured: a colour of all zeros, a scale of all zeros or
// an offset of zeros leaves that part alone; the normal look restores exactly those parts.
//
// `id` is the button's stable name ("Play", "Retry", "Level-1-3"): the ui log reports buttons by it
// and input scripts tap them by it.
class ButtonHandler : public Cloneable<ButtonHandler>, public PointerHandler {
public:
    using OnClickCallback = std::function<void()>;

    static constexpr std::int64_t ONCLICK_VIBRATIONTIME = 7; // milliseconds
    static constexpr int ONCLICK_VIBRATION_AMPLITUDE = 255;

    std::string id;

    // Configuration (scene data or a builder).
    std::optional<Sprite> gamepadHighlightSprite;
    Ref<GameObject> gamepadHighlight;            // shown only while the gamepad highlights the button
    glm::vec4 onPointerDownColor{0.0f};          // all zero: no change
    std::optional<Sprite> onPointerDownSprite;
    glm::vec3 onPointerDownRotation{0.0f};       // euler degrees, absolute local rotation while pressed
    glm::vec3 onPointerDownMovement{0.0f};       // local units from the resting position
    glm::vec3 onPointerDownScale{0.0f};          // absolute local scale; all zero: no change
    Ref<TextRenderer> textMesh;                  // the caption, or none
    std::shared_ptr<TextGradientPreset> onPointerDownTextGradient;
    glm::vec4 onPointerDownTextColor{0.0f};      // all zero: no change
    bool playSound = true;
    Ref<SpriteRenderer> icon;                    // drawn on the button; never the button's own sprite
    std::optional<Sprite> onPointerDownIconSprite;
    glm::vec4 onPointerDownIconColor{0.0f};      // all zero: no change

    void SetOnClickCallback(OnClickCallback callback) { m_onClickCallback = std::move(callback); }
    void ClearOnClickCallback() { m_onClickCallback = nullptr; }
    // Who: the gamepad navigation, when the confirm button is pressed on the highlighted button.
    void OnGamepadClick() { Click(); }
    void SetGamepadHighlight(bool highlighted);
    bool isGamepadHighlighted() const { return m_isGamepadHighlighted; }
    bool isPointerDown() const { return m_isPointerDown; }
    // Re-reads the normal look from the sprite, colours and caption as they are now.
    void Reset();
    // Shows `text` on the caption, fitted to the button when the caption keeps itself fitted (CaptionFit).
    void SetCaption(const std::string& text);
    // Shows the pressed or normal look again (after something else changed the sprite or caption).
    void Refresh();
    void SetEnableVibration(bool enable) { m_enableVibration = enable; }
    // Changes the normal colour / sprite (and shows it unless the button is pressed).
    void SetRendererColor(const glm::vec4& color);
    void SetRendererSprite(const Sprite& sprite);
    glm::vec4 rendererColor() const;
    // The caption's normal look uses this vertex gradient (and no preset).
    void SetDefaultTextGradient(const VertexGradient& gradient);
    void SetOnPointerDownTextGradient(const VertexGradient& gradient);
    void SetOnPointerDownTextGradient(std::shared_ptr<TextGradientPreset> preset);
    bool IsAwake() const { return m_isAwake; }

    glm::vec4 defaultTextColor() const { return m_defaultTextColor; }
    std::shared_ptr<TextGradientPreset> defaultTextGradient() const { return m_defaultTextGradient; }
    bool defaultEnableVertexGradient() const { return m_defaultEnableVertexGradient; }

    // The caption's text as shown now (empty without a caption).
    std::string caption() const;
    // Where the button's touch area is on the screen, in whole pixels from the top-left of the window
    // (or offscreen frame): x, y, width, height. False when no camera with a pointer raycaster sees it.
    bool ScreenRect(glm::ivec4& rect) const;
    // Visible and clickable: active, enabled, with an enabled collider, and the topmost target of the
    // pointer at its centre. Centre is in screen pixels from the bottom-left (the input's convention).
    bool IsClickable(glm::vec2* centre = nullptr) const;
    // Enabled buttons of the run, in the order they were enabled.
    static const std::vector<ButtonHandler*>& Live(Runtime& run);
    // The clickable button with that id (the first one enabled), or null.
    static ButtonHandler* FindClickable(Runtime& run, const std::string& id);

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

    ButtonHandler() = default;
    // A copy keeps the configuration and the click callback; it reads its own normal look when it wakes.
    ButtonHandler(const ButtonHandler&) = default;

protected:
    // The pressed look (pointer down or over, gamepad highlight, selection).
    virtual void SetHoverSprite();
    // The normal look; nothing while the gamepad highlights the button.
    virtual void SetDefaultSprite();
    void Click();

private:
    SpriteRenderer* OwnSprite() const;
    SpriteRenderer* Icon() const;
    TextRenderer* Caption() const;

    OnClickCallback m_onClickCallback;
    Sprite m_defaultSprite;
    glm::vec4 m_defaultColor{1.0f};
    Sprite m_defaultIconSprite;
    glm::vec4 m_defaultIconColor{1.0f};
    glm::quat m_defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_defaultPosition{0.0f};
    glm::vec3 m_defaultScale{1.0f};
    glm::quat m_onPointerDownRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 m_defaultTextColor{1.0f};
    std::shared_ptr<TextGradientPreset> m_defaultTextGradient;
    bool m_defaultEnableVertexGradient = false;
    std::optional<VertexGradient> m_onPointerDownVertexGradient;
    std::optional<VertexGradient> m_defaultVertexGradient;
    bool m_hasIcon = false;
    bool m_doRotation = false;
    bool m_doMovement = false;
    bool m_doScale = false;
    bool m_enableVibration = true;
    bool m_isGamepadHighlighted = false;
    bool m_isAwake = false;
    bool m_isPointerDown = false;
};

} // namespace kelvane
