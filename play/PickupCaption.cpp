/*
 * Shows short texts that pop up, rise and fade, using pooled objects. PickupCaptions takes a
 * caption from the pool, has it lay out its text, then raises it above others still showing. Each
 * caption runs one Sequence that poses it every frame and finally hands it back, so Show must cope
 * with an object that was used before.
 */
#include "play/PickupCaption.h"

#include <algorithm>
#include <cmath>

#include "foundation/ObjectPool.h"
#include "foundation/PoolManager.h"
#include "platform/objects/GameObject.h"
#include "platform/text/Font.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/text/TextRenderer.h"
#include "play/BallController.h"
#include "play/PowerUpTemplates.h"

namespace kelvane {

void PickupCaption::Awake() { m_text = gameObject().GetComponent<TextRenderer>(); }

void PickupCaption::Show(const std::string& text, const glm::vec3& position,
                         const std::shared_ptr<TextGradientPreset>& gradient)
{
    if (!m_text) {
        ReturnToPool();
        return;
    }
    m_text->SetText(text);
    m_text->enableVertexGradient = gradient != nullptr;
    m_text->colorGradientPreset = gradient;
    m_text->color.a = 1.0f;
    // The layout is rebuilt now because the text's width is needed just below.
    m_text->ForceMeshUpdate();
    // Kept inside the sides at full size: a catch at the wall still shows its whole caption.
    glm::vec3 start = position;
    if (BallController::IsInstanced()) {
        const BallController::PlayArea& area = BallController::instance()->playArea();
        const float half = m_text->textSize().x * 0.5f + SCREEN_MARGIN;
        // With sides at -4 and 4, a text 3 wide needs 1.65 on each side, so a catch at 3.5 is
        // shown at 2.35. A text too wide for the area is centred, as std::clamp needs its lower
        // bound not to exceed the upper.
        start.x = area.xMax - area.xMin > 2.0f * half ? std::clamp(start.x, area.xMin + half, area.xMax - half)
                                                      : (area.xMin + area.xMax) * 0.5f;
    }
    m_start = start;
    StopSequence(m_animation);
    m_animation = StartSequence(Animate(refAs<PickupCaption>(), start));
}

void PickupCaption::RaiseTo(float y)
{
    if (y <= m_start.y) {
        return;
    }
    // The show restarts from its first moment at the new height, so this suits only a caption that
    // has just appeared.
    m_start.y = y;
    StopSequence(m_animation);
    m_animation = StartSequence(Animate(refAs<PickupCaption>(), m_start));
}

glm::vec2 PickupCaption::size() const { return m_text ? m_text->textSize() : glm::vec2(0.0f); }

// Static, with its arguments held by value: the Sequence keeps its own Ref and start across the
// waits.
Sequence PickupCaption::Animate(Ref<PickupCaption> self, glm::vec3 start)
{
    float elapsed = 0.0f;
    while (elapsed < DURATION) {
        self->Pose(start, elapsed / DURATION);
        elapsed += self->time().deltaTime();
        co_await NextFrame();
    }
    self->Pose(start, 1.0f);
    self->ReturnToPool();
}

void PickupCaption::Pose(const glm::vec3& start, float t)
{
    // Fast at first, then slowing: halfway through, the caption has made 75 percent of its rise.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    transform().SetPosition(start + glm::vec3(0.0f, RISE * eased, 0.0f));
    // Converts the fraction back to seconds; full size is reached at t = 0.125.
    const float pop = std::min(t * DURATION / POP_DURATION, 1.0f);
    transform().SetLocalScale(glm::vec3(POP_FROM_SCALE + (1.0f - POP_FROM_SCALE) * pop));
    if (m_text) {
        // Opaque up to FADE_FROM, then linear to 0: at t = 0.825 alpha is 0.5.
        m_text->color.a = t < FADE_FROM ? 1.0f : 1.0f - (t - FADE_FROM) / (1.0f - FADE_FROM);
    }
}

void PickupCaption::ReturnToPool()
{
    if (PoolManager::IsInstanced()) {
        PoolManager::instance()->ReturnInstance(gameObject());
    } else {
        // Deactivating also makes isShowing() false, so the caption drops out of m_live at the
        // next catch.
        gameObject().SetActive(false);
    }
}

void PickupCaptions::Prepare()
{
    Runtime& run = Runtime::Current();
    if (GameObject* captionTemplate = run.templates().Get(PowerUpTemplates::CAPTION)) {
        PoolManager::instance()->CreatePoolIfNotExists<ObjectPool>(*captionTemplate, POOL_SIZE);
        Font::Default(run);
    }
}

void PickupCaptions::ShowPowerUpText(const MultilanguageString& text, const glm::vec3& position,
                                     const std::shared_ptr<TextGradientPreset>& gradient)
{
    GameObject* captionTemplate = Runtime::Current().templates().Get(PowerUpTemplates::CAPTION);
    if (!captionTemplate) {
        return;
    }
    PoolManager* pools = PoolManager::instance();
    // Repeated here so that a catch works even if Prepare has not run.
    pools->CreatePoolIfNotExists<ObjectPool>(*captionTemplate, POOL_SIZE);
    GameObject* object = pools->GetInstance(*captionTemplate, position);
    PickupCaption* caption = object ? object->GetComponent<PickupCaption>() : nullptr;
    if (!caption) {
        return;
    }
    caption->Show(text.GetString(), position, gradient);
    // Above every caption still up that it would cover.
    std::erase_if(m_live, [](const Ref<PickupCaption>& live) { return !live.get() || !live->isShowing(); });
    for (const Ref<PickupCaption>& live : m_live) {
        const PickupCaption& other = *live.get();
        // A reused object can still be listed from its earlier show, and must not be stacked on
        // itself.
        if (&other == caption) {
            continue;
        }
        const glm::vec3 at = other.transform().position();
        const glm::vec2 mine = caption->size();
        const glm::vec2 theirs = other.size();
        if (std::abs(at.x - caption->transform().position().x) < (mine.x + theirs.x) * 0.5f) {
            // Half of both heights plus the gap: above a caption at y 2, with both 0.5 tall, the
            // new one starts at 2.6. RaiseTo ignores lower values, so the highest demand wins
            // whatever the list's order.
            caption->RaiseTo(at.y + (mine.y + theirs.y) * 0.5f + STACK_GAP);
        }
    }
    m_live.push_back(caption->refAs<PickupCaption>());
}

} // namespace kelvane
