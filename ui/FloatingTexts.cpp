/*
 * Shows short-lived score and power-up texts taken from pools. Each show method places an
 * instance, sets its words, size and gradient, and starts Popup on the UI controller's sequences;
 * Popup flies the text, undoes what the show changed and returns it to its pool. ReadDefaults has
 * to run before the first show, since scores from 1000 up and all power-up names use the sizes it
 * reads. CreatePools goes with the level start and also warms up both templates.
 */
#include "ui/FloatingTexts.h"

#include <algorithm>

#include "foundation/PoolManager.h"
#include "platform/objects/GameObject.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/Transform.h"
#include "ui/NumberStrings.h"
#include "foundation/ScreenController.h"
#include "ui/TextTweens.h"
#include "ui/UIController.h"

namespace kelvane {
namespace {
const glm::quat UNROTATED(1.0f, 0.0f, 0.0f, 0.0f);

TextRenderer* TextOf(GameObject* object) { return object ? object->GetComponent<TextRenderer>() : nullptr; }

// Without a gradient the text keeps its own look. Callers pass `gradient != nullptr` on to Popup,
// so that it switches off only what was switched on here.
void ApplyGradient(TextRenderer& text, const std::shared_ptr<TextGradientPreset>& gradient)
{
    if (!gradient) {
        return;
    }
    text.enableVertexGradient = true;
    text.colorGradient = gradient->colorGradient;
    text.colorGradientPreset.reset();
}
} // namespace

void FloatingTexts::ReadDefaults()
{
    if (TextRenderer* text = TextOf(scorePopupParameters.templateObject)) {
        m_scorePopupDefaultFontSize = text->fontSize;
    }
    if (TextRenderer* text = TextOf(powerUpAnimationParameters.templateObject)) {
        m_powerUpTextDefaultFontSize = text->fontSize;
    }
}

void FloatingTexts::CreatePools(UIController& owner, int explosiveBricks)
{
    PoolManager& pools = *PoolManager::instance();
    GameObject* score = scorePopupParameters.templateObject;
    GameObject* powerUp = powerUpAnimationParameters.templateObject;
    // The score pool grows by two per explosive brick up to a cap: none gives 25, ten give 20 + 25
    // = 45, and from 23 on it stays at 45 + 25 = 70.
    if (score) {
        pools.CreatePoolIfNotExists<ObjectPool>(
            *score, std::min(SCORE_POPUP_POOL_EXPLOSIVE_MAX, 2 * explosiveBricks) + SCORE_POPUP_POOL_BASE);
    }
    if (powerUp) {
        pools.CreatePoolIfNotExists<ObjectPool>(*powerUp, POWER_UP_TEXT_POOL_SIZE);
    }
    // The warm-up needs both templates. An instance the pool could not give becomes an empty Ref,
    // which Preload skips.
    if (score && powerUp) {
        const glm::vec3 away(-100.0f, -100.0f, 0.0f);
        GameObject* a = pools.GetInstance(*score, away, UNROTATED);
        GameObject* b = pools.GetInstance(*powerUp, away, UNROTATED);
        owner.StartSequence(Preload(a ? a->ref() : Ref<GameObject>(), b ? b->ref() : Ref<GameObject>()));
    }
}

Sequence FloatingTexts::Preload(Ref<GameObject> scorePopup, Ref<GameObject> powerUpText)
{
    // Two frames on screen make the text renderer build both templates' meshes before play.
    co_await NextFrame();
    co_await NextFrame();
    // Checked again after the two frames, because the objects or the pool manager may have gone in
    // the meantime.
    for (const Ref<GameObject>& item : {scorePopup, powerUpText}) {
        if (GameObject* object = item.get(); object && PoolManager::IsInstanced()) {
            PoolManager::instance()->ReturnInstance(*object);
        }
    }
}

float FloatingTexts::ScorePopupFontSize(int points) const
{
    // More digits get a smaller size: 99 gives 14 and 100 gives 10 with the default parameters,
    // while 1000 and above use the template's own size.
    if (points < 100) {
        return scorePopupParameters.fontSizeFor2Digits;
    }
    if (points < 1000) {
        return scorePopupParameters.fontSizeFor3Digits;
    }
    return m_scorePopupDefaultFontSize;
}

void FloatingTexts::ShowScorePopupText(UIController& owner, int points, glm::vec3 position,
                                       const std::shared_ptr<TextGradientPreset>& gradient, float brickScale)
{
    const ScorePopupParameters& p = scorePopupParameters;
    if (!p.templateObject) {
        return;
    }
    // The caller's depth is replaced, so every popup lies on the same plane whatever the brick's
    // z.
    position.z = POPUP_DEPTH;
    GameObject* instance = PoolManager::instance()->GetInstance(*p.templateObject, position, UNROTATED);
    TextRenderer* text = TextOf(instance);
    if (!text) {
        return;
    }
    text->SetText(NumberStrings::GetString(points));
    // Set on every show, because a pooled instance can still carry the size its last flight ended
    // with. With the defaults, 50 points on a brick of scale 0.5 give 14 * 0.5 = 7.
    text->fontSize = ScorePopupFontSize(points) * brickScale;
    ApplyGradient(*text, gradient);
    owner.StartSequence(Popup(text->refAs<TextRenderer>(), owner.refAs<UIController>(), p.animationDuration,
                              p.animationMovement, p.animationStartFontSizeMultiplier,
                              p.animationEndFontSizeMultiplier, p.animationSizeBeginT, p.animationAlphaBeginT,
                              p.animationToAlpha, gradient != nullptr, false));
}

void FloatingTexts::ShowPowerUpText(UIController& owner, const MultilanguageString& string, glm::vec3 position,
                                    const std::shared_ptr<TextGradientPreset>& gradient)
{
    const PowerUpAnimationParameters& p = powerUpAnimationParameters;
    if (!p.templateObject) {
        return;
    }
    position.z = POPUP_DEPTH;
    GameObject* instance = PoolManager::instance()->GetInstance(*p.templateObject, position, UNROTATED);
    TextRenderer* text = TextOf(instance);
    if (!text) {
        return;
    }
    // Registered for as long as the text flies; the last argument to Popup, true here and false
    // for scores, makes it take the entry out again.
    owner.AddActiveMultilanguageText(*text, string);
    text->SetText(string.GetString());
    text->fontSize = m_powerUpTextDefaultFontSize;
    ApplyGradient(*text, gradient);

    // Kept inside the screen: a name caught at an edge is moved in by what sticks out.
    if (ScreenController::IsInstanced()) {
        const ScreenController& screen = *ScreenController::instance();
        // The size and centre read below belong to the mesh, which has to be rebuilt first for the
        // new words and font size.
        text->ForceMeshUpdate();
        const float scale = text->transform().lossyScale().x;
        // Text measures are local, so the scale turns them into world units. With the screen's
        // left edge at -5, a centred text 4 wide at x = -4 and scale 1 starts at -6 and is moved
        // by 1 to x = -3. A text sticking out on both sides is aligned to the left edge.
        const float left = position.x + (text->textCenter().x - text->textSize().x * 0.5f) * scale;
        const float right = position.x + (text->textCenter().x + text->textSize().x * 0.5f) * scale;
        if (left < screen.GetScreenBoundaryXMin()) {
            position.x += screen.GetScreenBoundaryXMin() - left;
        } else if (right > screen.GetScreenBoundaryXMax()) {
            position.x -= right - screen.GetScreenBoundaryXMax();
        }
        text->transform().SetPosition(position);
    }
    owner.StartSequence(Popup(text->refAs<TextRenderer>(), owner.refAs<UIController>(), p.duration, p.movement,
                              p.startFontSizeMultiplier, p.endFontSizeMultiplier, p.sizeBeginT, p.alphaBeginT,
                              p.toAlpha, gradient != nullptr, true));
}

// The values are passed by copy because the coroutine goes on running after the show method has
// returned.
Sequence FloatingTexts::Popup(Ref<TextRenderer> text, Ref<UIController> owner, float duration, glm::vec3 movement,
                              float startMultiplier, float endMultiplier, float sizeBeginT, float alphaBeginT,
                              float toAlpha, bool gradient, bool multilingual)
{
    TextTweens::Flight flight;
    flight.toPosition = movement;
    // The movement counts from where the text was placed: by default a score moves up 2 units from
    // its brick.
    flight.isOffset = true;
    flight.duration = duration;
    flight.startFontSizeMultiplier = startMultiplier;
    flight.endFontSizeMultiplier = endMultiplier;
    flight.sizeBeginT = sizeBeginT;
    flight.alphaBeginT = alphaBeginT;
    flight.toAlpha = toAlpha;
    {
        Sequence step = TextTweens::LerpScorePopupText(text, flight);
        co_await std::move(step);
    }
    // Fetched only after the flight, since the text may have been destroyed during it.
    TextRenderer* t = text.get();
    if (!t) {
        co_return;
    }
    // The flight fades to `toAlpha`, 0 by default, and the show methods do not set alpha, so
    // without this the instance would be invisible at its next use.
    t->color.a = 1.0f;
    if (gradient) {
        t->enableVertexGradient = false;
        t->colorGradientPreset.reset();
    }
    // Has to happen before the return below, after which the same instance may be handed out with
    // other words.
    if (multilingual) {
        if (UIController* controller = owner.get()) {
            controller->RemoveActiveMultilanguageText(*t);
        }
    }
    if (PoolManager::IsInstanced()) {
        PoolManager::instance()->ReturnInstance(t->gameObject());
    }
}

} // namespace kelvane
