/*
 * Switches a button between its normal and pressed looks and carries out its clicks. Waking
 * records the normal look; pointer events and the gamepad highlight then apply the pressed look or
 * restore the recorded one, and the highlight holds the pressed look until it is taken away.
 * Pointer and gamepad clicks end in the same click routine. Enabled buttons also stand in a list
 * kept with the Runtime, which lookup by id searches. That lookup projects the collider to the
 * screen and raycasts at its centre, so a covered button is not found.
 */
#include "ui/ButtonHandler.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "foundation/AudioController.h"
#include "foundation/VibrationManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/input/PointerEventSystem.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/CaptionFit.h"

namespace kelvane {
namespace {
// A look changes colours, never the alpha a menu's fade has set (a button faded out stays out of sight when
// the gamepad's highlight leaves it).
glm::vec4 WithAlpha(const glm::vec4& color, float alpha) { return glm::vec4(glm::vec3(color), alpha); }


// Zero stands for "not configured", compared exactly. Opaque black (0, 0, 0, 1) therefore counts
// as a colour to apply, while (0, 0, 0, 0) leaves the part alone.
bool AnyNonZero(const glm::vec4& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f || v.w != 0.0f; }
bool AnyNonZero(const glm::vec3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

// Holds plain pointers and owns none of them; OnEnable and OnDisable keep the list in step with
// the buttons.
struct LiveButtons {
    std::vector<ButtonHandler*> buttons;
};

// The object whose pointer handler receives a hit on `hit` (the hit object or its nearest parent with one).
const GameObject* HandlerOf(const GameObject* hit)
{
    // Climbs from the hit object towards the root and stops at the first object with a handler
    // that is not destroyed. A hit on a child without a handler thus counts for the button above
    // it, but a handler in between takes it.
    for (const GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : o->components()) {
            if (!c->isDestroyed() && dynamic_cast<const PointerHandler*>(c.get())) {
                return o;
            }
        }
    }
    return nullptr;
}

} // namespace

// Returns the list itself, not a copy. Enabling or disabling a button while walking through it
// changes it underfoot, so copy it first if the loop may do that.
const std::vector<ButtonHandler*>& ButtonHandler::Live(Runtime& run) { return run.Extension<LiveButtons>().buttons; }

ButtonHandler* ButtonHandler::FindClickable(Runtime& run, const std::string& id)
{
    // A copy: a click may enable or disable buttons.
    const std::vector<ButtonHandler*> live = Live(run);
    for (ButtonHandler* b : live) {
        // The id is compared first, so the raycast inside IsClickable runs just for buttons whose
        // id matches. A covered button with the same id is passed over in favour of a later one.
        if (b->id == id && b->IsClickable()) {
            return b;
        }
    }
    return nullptr;
}

void ButtonHandler::OnEnable()
{
    auto& list = runtime().Extension<LiveButtons>().buttons;
    // Guards against a second entry for the same button. A button that is disabled and enabled
    // again moves to the end of the order.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void ButtonHandler::OnDisable()
{
    auto& list = runtime().Extension<LiveButtons>().buttons;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// A copied button starts with references to the source's caption, icon and ring. Left unmapped,
// pressing the copy would change the source's parts.
void ButtonHandler::RemapReferences(const CloneMap& map)
{
    textMesh = map.Map(textMesh);
    icon = map.Map(icon);
    gamepadHighlight = map.Map(gamepadHighlight);
}

SpriteRenderer* ButtonHandler::OwnSprite() const { return gameObject().GetComponent<SpriteRenderer>(); }
// Null until Reset has accepted the icon, so an icon assigned after waking is left alone until
// Reset runs again.
SpriteRenderer* ButtonHandler::Icon() const { return m_hasIcon ? icon.get() : nullptr; }
TextRenderer* ButtonHandler::Caption() const { return textMesh.get(); }

void ButtonHandler::SetCaption(const std::string& text)
{
    TextRenderer* caption = Caption();
    if (!caption) {
        return;
    }
    caption->SetText(text);
    // The fit comes after the new text is set, because it has to measure that text.
    if (CaptionFit* fit = caption->gameObject().GetComponent<CaptionFit>()) {
        fit->Fit();
    }
}

void ButtonHandler::Awake()
{
    // Resting position and scale are recorded here and not in Reset, so a Reset during a press
    // cannot take the sunken, shrunken state for the resting one. A press that moves the button
    // returns it to this position afterwards.
    m_defaultPosition = transform().localPosition();
    m_defaultScale = transform().localScale();
    // Copying a button copies these flags too, so a copy of a pressed or highlighted button starts
    // clean here.
    m_isPointerDown = false;
    m_isGamepadHighlighted = false;
    if (GameObject* ring = gamepadHighlight.get()) {
        ring->SetActive(false);
    }
    Reset();
    m_isAwake = true;
}

// Takes whatever is on display as the normal look, so call it while the normal look is shown;
// otherwise the pressed colours become the ones restored on release.
void ButtonHandler::Reset()
{
    if (const SpriteRenderer* own = OwnSprite()) {
        m_defaultSprite = own->sprite;
        m_defaultColor = own->color;
    }
    m_defaultRotation = transform().localRotation();
    // This rotation is absolute, so zero is compared like any other angle. On an upright button
    // zero gives a dot product of 1 and no turn; 10 degrees gives cos 5°, about 0.996, and turns
    // it. A button resting at 10 degrees with zero configured straightens while pressed.
    m_onPointerDownRotation = glm::normalize(glm::quat(glm::radians(onPointerDownRotation)));
    if (const TextRenderer* text = Caption()) {
        m_defaultTextColor = text->color;
        m_defaultEnableVertexGradient = text->enableVertexGradient;
        // Records the preset but not a plain vertex gradient; that one comes through
        // SetDefaultTextGradient.
        m_defaultTextGradient = text->colorGradientPreset;
    }
    m_hasIcon = false;
    if (SpriteRenderer* i = icon.get()) {
        // One renderer in both roles would have two normal colours overwriting each other, so such
        // an icon is logged and treated as absent.
        if (i == OwnSprite()) {
            Log::Error("Icon cannot be the same renderer");
        } else {
            m_hasIcon = true;
            m_defaultIconSprite = i->sprite;
            m_defaultIconColor = i->color;
        }
    }
    // Quaternions q and -q are the same turn.
    m_doRotation = std::abs(glm::dot(m_onPointerDownRotation, m_defaultRotation)) < 1.0f - 1e-6f;
    // Whether to turn, move or scale is decided here, so changing those fields later needs another
    // Reset. Pressed colours and sprites are read at the moment of the press.
    m_doMovement = AnyNonZero(onPointerDownMovement);
    m_doScale = AnyNonZero(onPointerDownScale);
}

void ButtonHandler::Refresh()
{
    if (m_isPointerDown || m_isGamepadHighlighted) {
        SetHoverSprite();
    } else {
        SetDefaultSprite();
    }
}

void ButtonHandler::SetHoverSprite()
{
    // Hovering and the gamepad highlight set this as well, so it means "the pressed look is on",
    // not that a finger is down.
    m_isPointerDown = true;
    if (SpriteRenderer* own = OwnSprite()) {
        if (onPointerDownSprite) {
            own->sprite = *onPointerDownSprite;
        }
        // Checked after the pressed sprite so that the highlight's sprite replaces it when both
        // are configured.
        if (m_isGamepadHighlighted && gamepadHighlightSprite) {
            own->sprite = *gamepadHighlightSprite;
        }
        if (AnyNonZero(onPointerDownColor)) {
            own->color = WithAlpha(onPointerDownColor, own->color.a);
        }
    }
    if (SpriteRenderer* i = Icon()) {
        if (AnyNonZero(onPointerDownIconColor)) {
            i->color = WithAlpha(onPointerDownIconColor, i->color.a);
        }
        if (onPointerDownIconSprite) {
            i->sprite = *onPointerDownIconSprite;
        }
    }
    if (TextRenderer* text = Caption()) {
        if (AnyNonZero(onPointerDownTextColor)) {
            text->color = WithAlpha(onPointerDownTextColor, text->color.a);
        }
        // A preset takes precedence; the plain gradient is used when no preset is configured.
        if (onPointerDownTextGradient) {
            text->colorGradientPreset = onPointerDownTextGradient;
            text->enableVertexGradient = true;
        } else if (m_onPointerDownVertexGradient) {
            text->enableVertexGradient = true;
            text->colorGradient = *m_onPointerDownVertexGradient;
            text->colorGradientPreset = nullptr;
        }
    }
    if (m_doRotation) {
        transform().SetLocalRotation(m_onPointerDownRotation);
    }
    if (m_doMovement) {
        // Measured from the resting position, not the current one, so an enter followed by a down
        // does not sink the button twice: resting at y 2.0 with -0.05, it is at 1.95 after both.
        transform().SetLocalPosition(m_defaultPosition + onPointerDownMovement);
    }
    if (m_doScale) {
        transform().SetLocalScale(onPointerDownScale);
    }
}

void ButtonHandler::SetDefaultSprite()
{
    // A pointer leaving or releasing a highlighted button changes nothing; the pressed look stays
    // until the highlight is taken away.
    if (m_isGamepadHighlighted) {
        return;
    }
    m_isPointerDown = false;
    if (SpriteRenderer* own = OwnSprite()) {
        // Restored without a condition, since either the pressed or the highlight sprite may have
        // replaced it. A sprite put straight on the renderer is lost here unless SetRendererSprite
        // or Reset made it the normal one.
        own->sprite = m_defaultSprite;
        if (AnyNonZero(onPointerDownColor)) {
            own->color = WithAlpha(m_defaultColor, own->color.a);
        }
    }
    if (SpriteRenderer* i = Icon()) {
        if (AnyNonZero(onPointerDownIconColor)) {
            i->color = WithAlpha(m_defaultIconColor, i->color.a);
        }
        if (onPointerDownIconSprite) {
            i->sprite = m_defaultIconSprite;
        }
    }
    if (TextRenderer* text = Caption()) {
        if (AnyNonZero(onPointerDownTextColor)) {
            text->color = WithAlpha(m_defaultTextColor, text->color.a);
        }
        if (onPointerDownTextGradient || m_onPointerDownVertexGradient) {
            text->enableVertexGradient = m_defaultEnableVertexGradient;
            text->colorGradientPreset = m_defaultTextGradient;
        }
        // Comes last so that a plain default gradient wins over the preset restored just above.
        if (m_defaultVertexGradient) {
            text->enableVertexGradient = true;
            text->colorGradient = *m_defaultVertexGradient;
            text->colorGradientPreset = nullptr;
        }
    }
    if (m_doRotation) {
        transform().SetLocalRotation(m_defaultRotation);
    }
    if (m_doMovement) {
        transform().SetLocalPosition(m_defaultPosition);
    }
    if (m_doScale) {
        transform().SetLocalScale(m_defaultScale);
    }
}

void ButtonHandler::SetGamepadHighlight(bool highlighted)
{
    // The flag must change first: SetDefaultSprite returns early while it is still set, and
    // SetHoverSprite reads it to choose the sprite.
    m_isGamepadHighlighted = highlighted;
    if (GameObject* ring = gamepadHighlight.get()) {
        ring->SetActive(highlighted);
    }
    if (highlighted) {
        SetHoverSprite();
    } else {
        SetDefaultSprite();
    }
}

void ButtonHandler::SetRendererColor(const glm::vec4& color)
{
    m_defaultColor = color;
    // Held back just while a pressed colour is on display, as the release then brings the new one
    // in. Without a pressed colour the release restores no colour, so it is applied at once. The
    // given alpha is applied too, unlike in a change of look.
    if (SpriteRenderer* own = OwnSprite(); own && !(m_isPointerDown && AnyNonZero(onPointerDownColor))) {
        own->color = color;
    }
}

void ButtonHandler::SetRendererSprite(const Sprite& sprite)
{
    m_defaultSprite = sprite;
    // Unlike the colour, the sprite waits during any press, because the release restores it in
    // every case.
    if (SpriteRenderer* own = OwnSprite(); own && !m_isPointerDown) {
        own->sprite = sprite;
    }
}

glm::vec4 ButtonHandler::rendererColor() const
{
    const SpriteRenderer* own = OwnSprite();
    // This is the colour on display, so it is the pressed one during a press.
    return own ? own->color : m_defaultColor;
}

// Stores the gradient without touching the caption, which takes it the next time the normal look
// is applied. Reset leaves the stored gradient in place, so it can be set before the button wakes.
void ButtonHandler::SetDefaultTextGradient(const VertexGradient& gradient)
{
    m_defaultVertexGradient = gradient;
    m_defaultEnableVertexGradient = false;
}

void ButtonHandler::SetOnPointerDownTextGradient(const VertexGradient& gradient) { m_onPointerDownVertexGradient = gradient; }

// Wins over a plain pressed gradient; passing null lets the plain one apply again.
void ButtonHandler::SetOnPointerDownTextGradient(std::shared_ptr<TextGradientPreset> preset)
{
    onPointerDownTextGradient = std::move(preset);
}

void ButtonHandler::OnPointerEnter(const PointerEventData&) { SetHoverSprite(); }
void ButtonHandler::OnPointerExit(const PointerEventData&) { SetDefaultSprite(); }
void ButtonHandler::OnPointerDown(const PointerEventData&) { SetHoverSprite(); }
// The normal look returns on release even if the pointer still rests on the button, until the next
// enter or down.
void ButtonHandler::OnPointerUp(const PointerEventData&) { SetDefaultSprite(); }
void ButtonHandler::OnPointerClick(const PointerEventData&) { Click(); }

// Does not test whether the button is clickable; that is left to the caller. Sound and vibration
// come first, and no member is used once the callback has returned.
void ButtonHandler::Click()
{
    // The audio controller is made by the intro; a button never brings one into being.
    if (playSound && AudioController::IsInstanced()) {
        AudioController::instance()->Play(GameSound::OnClickButton);
    }
    if (m_enableVibration) {
        VibrationManager::instance()->Vibrate(ONCLICK_VIBRATIONTIME, ONCLICK_VIBRATION_AMPLITUDE);
    }
    if (m_onClickCallback) {
        // A copy: the callback may replace itself.
        const OnClickCallback callback = m_onClickCallback;
        callback();
    }
}

std::string ButtonHandler::caption() const
{
    const TextRenderer* text = Caption();
    return text ? text->text : std::string();
}

// Uses the first raycaster whose camera sees the button's layer. A turned button gets the upright
// box around its four corners. The result is not clipped to the screen, and `rect` is untouched
// when the answer is false.
bool ButtonHandler::ScreenRect(glm::ivec4& rect) const
{
    const BoxCollider2D* collider = gameObject().GetComponent<BoxCollider2D>();
    if (!collider) {
        return false;
    }
    const int layer = gameObject().layer();
    for (const PointerRaycaster2D* raycaster : PointerTargets::Of(runtime()).raycasters) {
        const Camera* camera = raycaster->eventCamera();
        // The layer must be in both the raycaster's and the camera's mask; layer 5, for example,
        // is bit value 32. The range test comes first because shifting by a negative count or by
        // 32 or more is undefined.
        if (!camera || !camera->isActiveAndEnabled() || !raycaster->isActiveAndEnabled() || layer < 0 || layer >= 32 ||
            ((raycaster->eventMask & camera->cullingMask) & (1u << layer)) == 0) {
            continue;
        }
        // Starts inside out, so the first corner replaces both limits.
        glm::vec2 lo(1e30f);
        glm::vec2 hi(-1e30f);
        const glm::vec2 half = collider->size * 0.5f;
        for (const glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y), glm::vec2(half.x, half.y),
                                       glm::vec2(-half.x, half.y)}) {
            const glm::vec3 world = transform().TransformPoint(glm::vec3(collider->offset + corner, 0.0f));
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            lo = glm::min(lo, glm::vec2(screen));
            hi = glm::max(hi, glm::vec2(screen));
        }
        const float height = static_cast<float>(Screen::height());
        const int x0 = static_cast<int>(std::lround(lo.x));
        const int x1 = static_cast<int>(std::lround(hi.x));
        // Camera points count up from the bottom and the rectangle counts down from the top. On a
        // screen 1080 high, edges at 300 and 200 become top 780 and bottom 880, a height of 100.
        const int top = static_cast<int>(std::lround(height - hi.y));
        const int bottom = static_cast<int>(std::lround(height - lo.y));
        rect = glm::ivec4(x0, top, x1 - x0, bottom - top);
        return true;
    }
    return false;
}

bool ButtonHandler::IsClickable(glm::vec2* centre) const
{
    const BoxCollider2D* collider = gameObject().GetComponent<BoxCollider2D>();
    if (!isActiveAndEnabled() || !collider || !collider->isActiveAndEnabled()) {
        return false;
    }
    glm::ivec4 rect;
    if (!ScreenRect(rect) || rect.z <= 0 || rect.w <= 0) {
        return false;
    }
    // Turns the rectangle's centre back to counting from the bottom: with top 780, height 100 and
    // a screen of 1080 this gives 250.
    const glm::vec2 middle(static_cast<float>(rect.x) + static_cast<float>(rect.z) * 0.5f,
                           static_cast<float>(Screen::height()) - (static_cast<float>(rect.y) + static_cast<float>(rect.w) * 0.5f));
    if (middle.x < 0.0f || middle.y < 0.0f || middle.x > static_cast<float>(Screen::width()) ||
        middle.y > static_cast<float>(Screen::height())) {
        return false;
    }
    std::vector<PointerRaycaster2D::Result> hits;
    for (PointerRaycaster2D* raycaster : PointerTargets::Of(runtime()).raycasters) {
        raycaster->Raycast(middle, hits);
    }
    // Hits from several raycasters share one list, so they are sorted together before the front
    // one is taken as the topmost.
    std::sort(hits.begin(), hits.end(), PointerRaycaster2D::Above);
    // Another object's handler on top makes the button unclickable, while a hit on the button's
    // own child without a handler still counts.
    if (hits.empty() || HandlerOf(hits.front().object) != &gameObject()) {
        return false;
    }
    if (centre) {
        *centre = middle;
    }
    return true;
}

} // namespace kelvane
