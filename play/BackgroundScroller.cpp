/*
 * Fits a textured quad to the screen, then scrolls its texture every frame and shifts the quad
 * itself on physics steps. Awake reads the texture's proportions and picks the starting offset;
 * the first enable sizes the quad, and later ones only subscribe again. Scale and offset live in
 * members that WriteMaterial copies to the material.
 */
#include "play/BackgroundScroller.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/Time.h"
#include "play/BackgroundTexture.h"
#include "foundation/ScreenController.h"

namespace kelvane {

void BackgroundScroller::Awake()
{
    RefreshTexture();
    // Needs RefreshTexture first, as that sets m_scale.y.
    m_offset.y = setRandomOffsetY ? random().Range(0.0f, 1.0f) : m_scale.y * 0.5f;
    m_parallaxStrength = std::abs(parallax);
}

void BackgroundScroller::RefreshTexture()
{
    m_renderer = gameObject().GetComponent<SpriteRenderer>();
    if (!m_renderer) {
        return;
    }
    // Without its texture the layer is left out, rather than drawn as a white sheet.
    const BackgroundTexture texture = BackgroundTexture::Of(runtime(), m_renderer->material().texture);
    m_scale.y = texture.aspect;
    m_renderer->SetEnabled(texture.found);
    WriteMaterial();
}

void BackgroundScroller::OnEnable()
{
    Background::OnEnable();
    if (!m_configured) {
        m_configured = true;
        Configure();
    }
}

void BackgroundScroller::Configure()
{
    m_position = transform().position();
    const ScreenController& screen = *ScreenController::instance();
    // At a strength of 0.5 a screen 10 wide gets a quad 15 wide. A paddle x of 5 shifts it by 2.5,
    // just the spare width on one side.
    float w = screen.GetScreenWidth() * (followPaddle ? 1.0f + m_parallaxStrength : 1.0f);
    float h = screen.GetScreenHeight();
    const float z = transform().position().z;
    if (hasPerspectiveCamera && z != 0.0f) {
        if (const Camera* main = Camera::main()) {
            const float cameraDistance = std::abs(main->transform().localPosition().z);
            if (cameraDistance > 0.0f) {
                // With the camera 10 from the play plane, a quad at z = 5 is 15 away and needs 1.5
                // times the size to cover the same view.
                const float grow = z / cameraDistance + 1.0f;
                w *= grow;
                h *= grow;
            }
        }
    }
    if (h <= 0.0f) {
        return; // nothing measured the screen
    }
    transform().SetLocalScale({w, h, 1.0f});
    m_scale.x = w / h;
    // Centres the visible part: a scale of 0.6 gives an offset of 0.2, showing 0.2 to 0.8 of the
    // texture.
    m_offset.x = (1.0f - w / h) * 0.5f;
    WriteMaterial();
}

void BackgroundScroller::Update()
{
    if (time().timeScale() == 0.0f || parallax == 0.0f) {
        return;
    }
    float& scroll = scrollVertically ? m_offset.y : m_offset.x;
    // Parallax 0.5 at multiplier 2 moves the texture by 0.1 in a second.
    scroll += m_speedMultiplier * time().deltaTime() * parallax * OFFSET_PARALLAX_MULTIPLIER;
    // The texture repeats, so only the fraction matters; keeping it small keeps its precision.
    scroll -= std::floor(scroll);
    WriteMaterial();
}

void BackgroundScroller::OnPaddleMovePosition(glm::vec3 paddlePosition)
{
    if (!followPaddle) {
        return;
    }
    if (scrollVertically) {
        m_position.x = paddlePosition.x * m_parallaxStrength;
    } else {
        // A layer scrolling sideways shifts across its scroll, so the paddle's x drives its y.
        m_position.y = paddlePosition.x * m_parallaxStrength;
    }
    m_pendingMovement = true;
}

void BackgroundScroller::FixedUpdate()
{
    // Several paddle moves between two steps collapse into the last one.
    if (m_pendingMovement) {
        m_pendingMovement = false;
        transform().SetPosition(m_position);
    }
}

void BackgroundScroller::WriteMaterial()
{
    if (!m_renderer) {
        return;
    }
    Material& material = m_renderer->material();
    material.textureScale = m_scale;
    material.textureOffset = m_offset;
}

} // namespace kelvane
