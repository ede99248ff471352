/*
 * Swaps a glyph's sprite and colour to match the active gamepad profile. Awake keeps the look to
 * go back to, OnEnable applies the current profile and subscribes, and each profile change applies
 * it again until OnDisable.
 */
#include "foundation/GamepadButtonSprite.h"

#include "foundation/EventHandler.h"
#include "foundation/GamepadController.h"
#include "platform/objects/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane {

SpriteRenderer* GamepadButtonSprite::Renderer() const { return gameObject().GetComponent<SpriteRenderer>(); }

void GamepadButtonSprite::Awake()
{
    if (const SpriteRenderer* renderer = Renderer()) {
        m_defaultSprite = renderer->sprite;
        m_defaultColor = renderer->color;
    }
}

void GamepadButtonSprite::OnEnable()
{
    // Changes raised while this was disabled were missed, so the look is brought up to date on
    // every enable.
    OnGamepadProfileChange();
    EventHandler::OnGamepadProfileChange.Subscribe(this, &GamepadButtonSprite::OnGamepadProfileChange);
}

void GamepadButtonSprite::OnDisable()
{
    EventHandler::OnGamepadProfileChange.Unsubscribe(this, &GamepadButtonSprite::OnGamepadProfileChange);
}

void GamepadButtonSprite::OnGamepadProfileChange()
{
    SpriteRenderer* renderer = Renderer();
    if (!renderer) {
        return;
    }
    // With no GamepadController the default look is used; IsInstanced comes first so that
    // instance() is not followed then.
    const bool playstation = GamepadController::IsInstanced() && GamepadController::instance()->isPlaystationProfileActive();
    renderer->sprite = playstation ? playstationSprite : m_defaultSprite;
    // Only the colour's hue: a fade running over the glyph keeps its alpha.
    const float alpha = renderer->color.a;
    // When playstationColor is not set, the default colour serves both profiles.
    renderer->color = playstation && playstationColor ? *playstationColor : m_defaultColor;
    renderer->color.a = alpha;
}

} // namespace kelvane
