/*
 * Scrolls a texture across a quad by changing the material's texture scale and offset. Awake takes
 * the vertical values from the texture's aspect, the first OnEnable takes the horizontal ones from
 * the quad's proportions, and Update then moves one offset axis.
 */
#include "play/StaticAnimatedBackground.h"

#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/objects/Time.h"
#include "play/BackgroundTexture.h"

namespace kelvane {

void StaticAnimatedBackground::Awake()
{
    m_renderer = gameObject().GetComponent<SpriteRenderer>();
    if (!m_renderer) {
        return;
    }
    const BackgroundTexture texture = BackgroundTexture::Of(runtime(), m_renderer->material().texture);
    m_scale.y = texture.aspect;
    m_offset.y = m_scale.y * 0.5f;
    m_renderer->SetEnabled(texture.found);
    WriteMaterial();
}

void StaticAnimatedBackground::OnEnable()
{
    if (m_configured) {
        return;
    }
    m_configured = true;
    glm::vec3 scale = transform().localScale();
    if (const Transform* parent = transform().parent()) {
        scale *= parent->localScale();
    }
    // A flat quad keeps the defaults, avoiding a division by zero. At 2 by 1 the scale is 2 and
    // the offset -0.5, which centres the texture.
    if (scale.y != 0.0f) {
        m_scale.x = scale.x / scale.y;
        m_offset.x = (1.0f - scale.x / scale.y) * 0.5f;
    }
    WriteMaterial();
}

void StaticAnimatedBackground::Update()
{
    if (time().timeScale() == 0.0f) {
        return;
    }
    float& scroll = scrollVertically ? m_offset.y : m_offset.x;
    scroll += time().deltaTime() * speed;
    // Keeps the offset in one period for either sign of speed: 1.25 becomes 0.25 and -0.25 becomes
    // 0.75.
    scroll -= std::floor(scroll);
    WriteMaterial();
}

void StaticAnimatedBackground::WriteMaterial()
{
    if (m_renderer) {
        m_renderer->material().textureScale = m_scale;
        m_renderer->material().textureOffset = m_offset;
    }
}

} // namespace kelvane
