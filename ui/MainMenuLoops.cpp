#include "ui/MainMenu.h"

// The main menu's looping animations: the start message's pulse, the logo's shine, the upgrades
// button's call to action and the rate button's glow.

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "ui/AnimationTools.h"
#include "ui/ButtonHandler.h"

namespace kelvane {

Sequence MainMenu::StartMessagePulse(bool sceneLoading)
{
    std::vector<TextRenderer*> texts = Live(startMessage);
    std::vector<SpriteRenderer*> sprites = Live(startMessageSprites);
    const glm::vec3 base = texts.empty() ? glm::vec3(1.0f) : glm::vec3(texts.front()->color);
    auto apply = [&](float alpha) {
        for (TextRenderer* text : texts) {
            text->color = glm::vec4(base, alpha);
        }
        for (SpriteRenderer* sprite : sprites) {
            sprite->color = glm::vec4(glm::vec3(sprite->color), alpha);
        }
    };
    apply(0.0f);
    if (SpriteRenderer* halo = ballSubParticle.get()) {
        halo->transform().SetLocalScale(glm::vec3(0.35f));
    }
    if (sceneLoading) {
        for (int i = 0; i < 3; ++i) {
            co_await EndOfFrame();
        }
    } else {
        co_await NextFrame();
    }
    PlaceStartMessageMarks(); // the texts show their language by now
    float s = -glm::pi<float>() / 4.0f;
    while (true) {
        s += time().unscaledDeltaTime();
        const float wave = std::sin(2.0f * s);
        apply(wave * 0.5f + 0.5f);
        if (SpriteRenderer* halo = ballSubParticle.get()) {
            halo->transform().SetLocalScale(glm::vec3(wave * 0.35f + 0.7f));
        }
        co_await NextFrame();
    }
}

Sequence MainMenu::LogoShine()
{
    SpriteRenderer* shine = logoShineSprite.get();
    if (!shine) {
        co_return;
    }
    Ref<SpriteRenderer> ref = shine->refAs<SpriteRenderer>();
    const glm::vec3 from = m_logoShineDefault;
    const glm::vec3 to{std::abs(from.x), 0.0f, 0.0f};
    while (ref) {
        // Made before it is awaited: a temporary with captures inside the co_await would be destroyed twice.
        Sequence sweep = Tween(LOGO_SHINE_DURATION, [ref, from, to](float t) {
            if (SpriteRenderer* sprite = ref.get()) {
                sprite->transform().SetLocalPosition(from + (to - from) * t);
            }
        });
        co_await std::move(sweep);
        co_await NextFrame();
        co_await Seconds(LOGO_SHINE_WAITTIME);
    }
}

void MainMenu::SetUpgradesButtonColor(const glm::vec4& color)
{
    // The colour only: the fades own the alpha.
    if (ButtonHandler* upgrades = upgradesButton.get()) {
        upgrades->SetRendererColor(glm::vec4(glm::vec3(color), upgrades->rendererColor().a));
    }
}

Sequence MainMenu::UpgradesButtonCallToAction()
{
    float elapsed = 0.0f; // seconds of game time
    while (true) {
        // Ping-pong of 3t over 2.85, less 1.85: a flash in the top 1 of each swing.
        const float swing = std::fmod(3.0f * elapsed, 5.7f);
        const float t = (swing <= 2.85f ? swing : 5.7f - swing) - 1.85f;
        if (t >= 0.0f) {
            SetUpgradesButtonColor(m_upgradesButtonColor + (upgradesButtonColorMorph - m_upgradesButtonColor) * t);
            if (GameObject* container = upgradesButtonContainer.get()) {
                container->transform().SetLocalScale(m_upgradesContainerScale * (1.0f + 0.15f * t));
            }
        }
        co_await NextFrame();
        elapsed += time().deltaTime();
    }
}

Sequence MainMenu::RateGlow()
{
    float s = -glm::pi<float>() / 8.0f;
    while (true) {
        s += time().unscaledDeltaTime();
        if (SpriteRenderer* glow = rateAppIconGlow.get()) {
            glow->color.a = std::sin(4.0f * s) * 0.5f + 0.5f;
        }
        co_await NextFrame();
    }
}

} // namespace kelvane
