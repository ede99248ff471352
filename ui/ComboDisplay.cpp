/*
 * Runs the on-screen combo number, its label and the messages that fly off when a combo ends.
 * UpdateCombo reads the count from GameManager and plays a Start, Update or End animation; the
 * finishing step of End hides the number and may launch a pooled message with a sequence of its
 * own. An animation that is cut short still gets its finishing step, so size and visibility end up
 * as if it had played out. Initialize must come first, since it stores the owner that runs the
 * sequences and the default font sizes.
 */
#include "ui/ComboDisplay.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/GameManager.h"
#include "foundation/AudioController.h"
#include "foundation/PoolManager.h"
#include "foundation/TextTable.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Random.h"
#include "platform/objects/Runtime.h"
#include "platform/text/TextRenderer.h"
#include "platform/objects/Transform.h"
#include "progress/GPGManager.h"
#include "progress/GameIds.h"
#include "ui/NumberStrings.h"
#include "foundation/ScreenController.h"
#include "ui/TextTweens.h"
#include "ui/UIController.h"

namespace kelvane {
namespace {
const glm::quat UNROTATED(1.0f, 0.0f, 0.0f, 0.0f);

// The step from one message's threshold to the next one's.
int ThresholdStep(int index)
{
    // With a minCombo of 5, say, the thresholds are 5, 7, 9, 11, 13, 15 and then 18: five steps of
    // 2 come before the first step of 3.
    if (index < 5) return 2;
    if (index < 10) return 3;
    if (index < 15) return 5;
    if (index < 20) return 6;
    return 7;
}

// The shimmer's light, 0 to 1 and back, once every two units of (time x speed).
float Shimmer(float t)
{
    // The phase is the place within one cycle, from 0 up to 1. A t of 0.5 gives phase 0.25 and
    // light 0.5, a t of 1 gives the peak of 1, and a t of 1.5 is back at 0.5.
    const float phase = t * 0.5f - std::floor(t * 0.5f);
    return phase < 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f;
}

// The two diagonals move against each other: at light 0 they are 25 and 50 percent of the way to
// white, at light 1 they are 75 and 0 percent. The corner colours have alpha 1 whatever the text's
// own alpha is.
void ApplyShimmer(TextRenderer& text, float light)
{
    text.enableVertexGradient = true;
    const glm::vec4 base = text.color;
    const glm::vec4 bright(glm::mix(glm::vec3(base), glm::vec3(1.0f), 0.25f + 0.5f * light), 1.0f);
    const glm::vec4 deep(glm::mix(glm::vec3(base), glm::vec3(1.0f), 0.5f * (1.0f - light)), 1.0f);
    text.colorGradient.topLeft = bright;
    text.colorGradient.topRight = deep;
    text.colorGradient.bottomLeft = deep;
    text.colorGradient.bottomRight = bright;
}
} // namespace

// Returned by reference on purpose: GetComboMessageIndex finds a message by its address in this
// list, which would fail on a copy.
const std::vector<MultilanguageString>& ComboDisplay::Messages() { return TextTable::List("UIController.comboMessages"); }

void ComboDisplay::Initialize(UIController& owner)
{
    m_owner = &owner;
    if (TextRenderer* number = comboText.get()) {
        // Taken before any animation has changed the size, because every later animation is
        // brought back to this value.
        m_comboTextDefaultFontSize = number->fontSize;
    }
    if (GameObject* message = comboMessageAnimationParameters.templateObject) {
        if (auto* text = message->GetComponent<TextRenderer>()) {
            m_comboMessageDefaultFontSize = text->fontSize;
        }
    }
    m_comboNumber = 0;
    BuildTable();
}

void ComboDisplay::BuildTable()
{
    m_comboMessagesList.clear();
    m_comboMessagesDictionary.clear();
    const int messages = static_cast<int>(Messages().size());
    int key = comboMessageAnimationParameters.minCombo;
    for (int i = 0; i < messages; ++i) {
        m_comboMessagesList.emplace_back(key, i);
        key += ThresholdStep(i);
    }
    // The list above must be complete before this loop, since GetComboMessage searches it for each
    // count that is not cached yet.
    for (int c = comboMessageAnimationParameters.minCombo; c <= comboMessageAnimationParameters.maxComboToCacheInDictionary; ++c) {
        m_comboMessagesDictionary[c] = GetComboMessageIndex(GetComboMessage(c));
    }
}

const MultilanguageString& ComboDisplay::GetComboMessage(int count) const
{
    // Static, so the reference returned for an empty table stays valid after the call.
    static const MultilanguageString NONE;
    const std::vector<MultilanguageString>& messages = Messages();
    if (messages.empty()) {
        return NONE;
    }
    if (const auto cached = m_comboMessagesDictionary.find(count); cached != m_comboMessagesDictionary.end()) {
        return messages[static_cast<std::size_t>(cached->second)];
    }
    // Thresholds rise along the list, so the first match from the back is the highest one reached:
    // with thresholds 5, 7 and 9, a count of 8 gets the message of 7.
    for (auto it = m_comboMessagesList.rbegin(); it != m_comboMessagesList.rend(); ++it) {
        if (it->first <= count) {
            return messages[static_cast<std::size_t>(it->second)];
        }
    }
    // Reached by a count below the first threshold.
    return messages.front();
}

int ComboDisplay::GetComboMessageIndex(const MultilanguageString& message) const
{
    const std::vector<MultilanguageString>& messages = Messages();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // Compares addresses and not texts. Only an element of the table itself is found; anything
        // else is logged and treated as message 0.
        if (&messages[i] == &message) {
            return static_cast<int>(i);
        }
    }
    Log::Error("[GetComboMessageIndex] Combo Message not found!");
    return 0;
}

bool ComboDisplay::isComboVisible() const
{
    const TextRenderer* number = comboText.get();
    return number && number->gameObject().activeSelf();
}

void ComboDisplay::SetNumberVisible(bool visible)
{
    if (TextRenderer* number = comboText.get()) {
        number->gameObject().SetActive(visible);
    }
}

void ComboDisplay::UpdateCombo()
{
    const int n = GameManager::instance()->comboCount();
    const int minimum = comboMessageAnimationParameters.minCombo;
    // A count between 0 and the minimum leaves the display as it is. Only 0 ends a visible combo,
    // and the check on m_lastComboAnimation keeps repeated calls from starting End again.
    // m_comboNumber is not cleared here, because the end of that animation picks the message from
    // it.
    if (n < minimum) {
        if (n == 0 && isComboVisible() && m_lastComboAnimation != ComboAnimation::End) {
            StopNumberAnimationAndFinish();
            m_lastComboAnimation = ComboAnimation::End;
            StartNumberAnimation(ComboAnimation::End);
        }
        return;
    }
    // Must come before the new count is stored and before visibility is read. If End is still
    // running, this finishes it: the old combo gets its message from the old m_comboNumber and the
    // number is hidden, so the new combo begins with Start and not with Update.
    StopNumberAnimationAndFinish();
    m_comboNumber = n;
    if (TextRenderer* number = comboText.get()) {
        number->SetText(NumberStrings::GetString(n));
    }
    if (isComboVisible()) {
        m_lastComboAnimation = ComboAnimation::Update;
    } else {
        SetNumberVisible(true);
        m_lastComboAnimation = ComboAnimation::Start;
    }
    StartNumberAnimation(m_lastComboAnimation);
}

void ComboDisplay::StopActiveCombo()
{
    if (!isComboVisible() || m_lastComboAnimation == ComboAnimation::End) {
        return;
    }
    // With the count at 0 the End animation still plays, but no message follows it.
    m_comboNumber = 0;
    StopNumberAnimationAndFinish();
    m_lastComboAnimation = ComboAnimation::End;
    StartNumberAnimation(ComboAnimation::End);
}

void ComboDisplay::StopNumberAnimationAndFinish()
{
    if (!m_owner || !m_owner->runtime().sequences().IsRunning(m_numberAnimation)) {
        return;
    }
    m_owner->StopSequence(m_numberAnimation);
    m_numberAnimation = {};
    // A stopped fade never reaches the line that restores its alpha, so that is done here.
    if (m_owner->runtime().sequences().IsRunning(m_labelAnimation)) {
        m_owner->StopSequence(m_labelAnimation);
        m_labelAnimation = {};
        if (TextRenderer* label = comboLabelText.get()) {
            label->color.a = 1.0f;
        }
    }
    // m_runningAnimation tells which finishing step the stopped sequence still owed.
    FinishNumberAnimation(m_runningAnimation);
}

// Reached from two sides: by NumberAnimation when it plays to its end, and by
// StopNumberAnimationAndFinish when it is cut short.
void ComboDisplay::FinishNumberAnimation(ComboAnimation animation)
{
    if (animation == ComboAnimation::End) {
        SetNumberVisible(false);
        const bool thrown = m_comboNumber >= comboMessageAnimationParameters.minCombo;
        // When a message is launched here, OnMessageEnded tells GameManager later, once the last
        // visible one is gone.
        ShowMessageForEndedCombo();
        // A combo that ended with no message (a lost ball) leaves nothing for the level's end to wait for.
        if (!thrown && m_visibleComboMessagesList.empty() && GameManager::IsInstanced()) {
            GameManager::instance()->OnComboMessageDisappears();
        }
    }
    if (TextRenderer* number = comboText.get()) {
        // NumberAnimation takes the current font size as its base, so a size left over from End
        // would make the next combo's number start from the wrong one.
        number->fontSize = m_comboTextDefaultFontSize;
    }
    m_numberAnimation = {};
}

void ComboDisplay::StartNumberAnimation(ComboAnimation animation)
{
    if (!m_owner) {
        return;
    }
    m_runningAnimation = animation;
    m_numberAnimation = m_owner->StartSequence(NumberAnimation(animation));
}

void ComboDisplay::StartLabelAnimation(ComboAnimation animation)
{
    if (!m_owner) {
        return;
    }
    // Cuts off a running fade and puts the alpha back to 1, so a fade-out begins at full opacity
    // and not wherever the fade-in had got to.
    if (m_owner->runtime().sequences().IsRunning(m_labelAnimation)) {
        m_owner->StopSequence(m_labelAnimation);
        if (TextRenderer* label = comboLabelText.get()) {
            label->color.a = 1.0f;
        }
    }
    m_labelAnimation = m_owner->StartSequence(LabelAnimation(animation));
}

Sequence ComboDisplay::NumberAnimation(ComboAnimation animation)
{
    const ComboAnimationParameters& p = comboAnimationParameters;
    TextRenderer* number = comboText.get();
    if (!number) {
        co_return;
    }
    const Ref<TextRenderer> text = number->refAs<TextRenderer>();
    const float size = number->fontSize;
    switch (animation) {
    case ComboAnimation::Start:
        // Not awaited: the label fades beside the number's size change, and both last
        // startOrEndDuration.
        StartLabelAnimation(ComboAnimation::Start);
        {
            // With a size of 1 and a startOrEndFontSizeChange of 0.5, Start goes from 0.5 to 1 and
            // End from 1 to 0.5.
            Sequence step = TextTweens::LerpFontSize(text, size * p.startOrEndFontSizeChange, size, p.startOrEndDuration);
            co_await std::move(step);
        }
        break;
    case ComboAnimation::Update: {
        const float peak = size * p.updateFontSizeChange;
        {
            Sequence step = TextTweens::LerpFontSize(text, m_comboTextDefaultFontSize, peak, p.updateFontSizeChangeDuration);
            co_await std::move(step);
        }
        {
            Sequence step = TextTweens::LerpFontSize(text, peak, m_comboTextDefaultFontSize, p.updateRestoreFontSizeDuration);
            co_await std::move(step);
        }
        break;
    }
    case ComboAnimation::End:
        StartLabelAnimation(ComboAnimation::End);
        {
            Sequence step = TextTweens::LerpFontSize(text, size, size * p.startOrEndFontSizeChange, p.startOrEndDuration);
            co_await std::move(step);
        }
        break;
    }
    FinishNumberAnimation(animation);
}

Sequence ComboDisplay::LabelAnimation(ComboAnimation animation)
{
    TextRenderer* label = comboLabelText.get();
    if (!label) {
        co_return;
    }
    const Ref<TextRenderer> text = label->refAs<TextRenderer>();
    const float duration = comboAnimationParameters.startOrEndDuration;
    if (animation == ComboAnimation::Start) {
        {
            Sequence step = TextTweens::LerpFontAlpha(text, 0.0f, 1.0f, duration);
            co_await std::move(step);
        }
    } else {
        {
            Sequence step = TextTweens::LerpFontAlpha(text, label->color.a, 0.0f, duration);
            co_await std::move(step);
        }
    }
    // Looked up again through the Ref, since the label may have been destroyed while the fade ran.
    if (TextRenderer* t = text.get()) {
        t->color.a = 1.0f;
    }
    m_labelAnimation = {};
}

void ComboDisplay::ShowMessageForEndedCombo()
{
    // A combo zeroed by StopActiveCombo ends here, with no sound, voice or message.
    if (m_comboNumber < comboMessageAnimationParameters.minCombo) {
        return;
    }
    const MultilanguageString& message = GetComboMessage(m_comboNumber);
    const int index = GetComboMessageIndex(message);
    if (AudioController* audio = AudioController::instance()) {
        audio->Play(GameSound::OnComboMessage);
        audio->PlayComboVoice(index);
    }
    ShowComboMessage(message);
    // The last message has the highest threshold, so only the longest combos unlock the
    // achievement.
    if (index == static_cast<int>(Messages().size()) - 1) {
        GPGManager::instance()->UnlockAchievement(GameIds::Current().achievements.Astronomical);
    }
}

void ComboDisplay::ShowComboMessage(const MultilanguageString& message)
{
    const ComboMessageAnimationParameters& p = comboMessageAnimationParameters;
    GameObject* container = comboMessagesContainer.get();
    if (!m_owner || !p.templateObject || !container) {
        return;
    }
    GameObject* instance =
        PoolManager::instance()->GetInstance(*p.templateObject, container->transform().position(), UNROTATED);
    TextRenderer* text = instance ? instance->GetComponent<TextRenderer>() : nullptr;
    if (!text) {
        return;
    }
    const int index = GetComboMessageIndex(message);
    // One text must not be listed twice: OnMessageEnded erases a single entry, so a second one
    // would keep the list from becoming empty and GameManager from being told.
    const auto already = std::find_if(m_visibleComboMessagesList.begin(), m_visibleComboMessagesList.end(),
                                      [text](const auto& pair) { return pair.first.get() == text; });
    if (already != m_visibleComboMessagesList.end()) {
        Log::Warning("[OnSpawnComboMessage] already in list!");
    } else {
        m_visibleComboMessagesList.emplace_back(text->refAs<TextRenderer>(), index);
    }
    // Paired with RemoveActiveMultilanguageText in OnMessageEnded, which must run before the text
    // goes back to the pool.
    m_owner->AddActiveMultilanguageText(*text, message);
    text->SetText(message.GetString());
    // OnMessageEnded restores alpha and gradient but not the size, so a reused instance gets its
    // size back here.
    text->fontSize = m_comboMessageDefaultFontSize;

    Random& random = m_owner->runtime().random();
    glm::vec3 angles(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // The range gives the size of the tilt in degrees and the second draw may flip its sign:
        // 10 to 20 yields a tilt between 10 and 20 either way, never one near 0.
        float angle = random.Range(p.rotationMin[axis], p.rotationMax[axis]);
        if (random.Range(0, 2) == 1) {
            angle = -angle;
        }
        angles[axis] = angle;
    }
    const glm::quat rotation(glm::radians(angles));
    glm::vec3 flight(0.0f);
    if (ScreenController::IsInstanced()) {
        const ScreenController& screen = *ScreenController::instance();
        // A share of the screen plus a fixed distance: a width of 10, a movementScreenPercent.x of
        // 0.5 and a movementWorld.x of 1 give 6. Without a ScreenController both parts are left
        // out.
        flight = {screen.GetScreenWidth() * p.movementScreenPercent.x + p.movementWorld.x,
                  screen.GetScreenHeight() * p.movementScreenPercent.y + p.movementWorld.y, p.movementWorld.z};
    }
    // Replaces the x worked out above and keeps y and z. Like them it is used as an offset, not as
    // a target position.
    if (p.moveToPaddlePosition) {
        flight.x = m_owner->paddleX() * p.paddlePositionMultiplier;
    }
    m_owner->StartSequence(MessageFlight(text->refAs<TextRenderer>(), m_owner->refAs<UIController>(), index, flight, rotation));
}

Sequence ComboDisplay::MessageFlight(Ref<TextRenderer> text, Ref<UIController> owner, int messageIndex, glm::vec3 flight,
                                     glm::quat rotation)
{
    UIController* controller = owner.get();
    if (!controller) {
        co_return;
    }
    // Copies and not references, because the sequence runs over many frames and the owner holding
    // the originals may be destroyed meanwhile.
    const ComboAnimationParameters animation = controller->combo.comboAnimationParameters;
    const ComboMessageAnimationParameters p = controller->combo.comboMessageAnimationParameters;
    const float size = controller->combo.m_comboMessageDefaultFontSize;
    {
        Sequence step = TextTweens::LerpFontSize(text, size * animation.startOrEndFontSizeChange, size, animation.startOrEndDuration);
        co_await std::move(step);
    }
    TextTweens::Flight path;
    path.toPosition = flight;
    path.isOffset = true;
    path.toAlpha = p.toAlpha;
    path.alphaBeginT = p.alphaBeginT;
    path.sizeBeginT = p.sizeBeginT;
    path.startFontSizeMultiplier = p.startFontSizeMultiplier;
    path.endFontSizeMultiplier = p.endFontSizeMultiplier;
    path.duration = p.duration;
    {
        Sequence step = TextTweens::LerpComboMessageText(text, path, rotation);
        co_await std::move(step);
    }
    // Both objects are looked up again, as either may have gone during the flight and the earlier
    // pointer would then dangle.
    controller = owner.get();
    TextRenderer* t = text.get();
    if (controller && t) {
        controller->combo.OnMessageEnded(*t, messageIndex);
    }
}

void ComboDisplay::OnMessageEnded(TextRenderer& text, int /*messageIndex*/)
{
    // Undoes what the flight and the shimmer changed, so the next user of this pooled text starts
    // opaque and without a gradient.
    text.color.a = 1.0f;
    text.enableVertexGradient = false;
    m_owner->RemoveActiveMultilanguageText(text);
    const auto found = std::find_if(m_visibleComboMessagesList.begin(), m_visibleComboMessagesList.end(),
                                    [&text](const auto& pair) { return pair.first.get() == &text; });
    if (found == m_visibleComboMessagesList.end()) {
        Log::Warning("[OnDespawnComboMessage] not found!");
    } else {
        m_visibleComboMessagesList.erase(found);
        // Messages can overlap; GameManager hears only when the last one has left the list.
        if (m_visibleComboMessagesList.empty() && GameManager::IsInstanced()) {
            GameManager::instance()->OnComboMessageDisappears();
        }
    }
    if (PoolManager::IsInstanced()) {
        PoolManager::instance()->ReturnInstance(text.gameObject());
    }
}

void ComboDisplay::Update(float realTimeSinceStart)
{
    const float light = Shimmer(realTimeSinceStart * comboAnimationParameters.lightAngleAnimationSpeed);
    if (isComboVisible()) {
        ApplyShimmer(*comboText.get(), light);
    }
    // Only the oldest visible message shimmers. The next one takes over when that one is erased
    // from the front.
    if (!m_visibleComboMessagesList.empty()) {
        if (TextRenderer* first = m_visibleComboMessagesList.front().first.get()) {
            ApplyShimmer(*first, light);
        }
    }
}

Sequence ComboDisplay::FontPreload(Ref<UIController> owner)
{
    UIController* controller = owner.get();
    TextRenderer* number = controller ? controller->combo.comboText.get() : nullptr;
    TextRenderer* label = controller ? controller->combo.comboLabelText.get() : nullptr;
    if (!number || !label) {
        // Completion is reported on this path too, so a missing text does not leave preloading
        // unfinished.
        if (controller) {
            controller->SetFinishedPreloading();
        }
        co_return;
    }
    // The caption is kept because both texts show a single space while the number is active for
    // the two frames of the preload.
    const std::string caption = label->GetText();
    number->SetText(" ");
    label->SetText(" ");
    number->gameObject().SetActive(true);
    co_await NextFrame();
    co_await NextFrame();
    controller = owner.get();
    if (!controller) {
        co_return;
    }
    if (TextRenderer* l = controller->combo.comboLabelText.get()) {
        l->SetText(caption);
    }
    // A count other than 0 means a combo began during the wait, and its number must stay visible.
    if (TextRenderer* n = controller->combo.comboText.get(); n && controller->combo.m_comboNumber == 0) {
        n->gameObject().SetActive(false);
    }
    controller->SetFinishedPreloading();
}

void ComboDisplay::StartMessagePreload()
{
    GameObject* templateObject = comboMessageAnimationParameters.templateObject;
    if (!m_owner || !templateObject) {
        return;
    }
    // Reserved up front so that adding messages during play does not reallocate the list until it
    // outgrows this size.
    m_visibleComboMessagesList.reserve(COMBO_MESSAGE_POOL_SIZE + 2);
    // This copy is never entered in m_visibleComboMessagesList, so handing it back does not notify
    // GameManager.
    GameObject* copy = PoolManager::instance()->GetInstance(*templateObject, {-100.0f, -100.0f, 0.0f}, UNROTATED);
    if (copy) {
        m_owner->StartSequence(MessagePreload(copy->ref()));
    }
}

Sequence ComboDisplay::MessagePreload(Ref<GameObject> message)
{
    co_await NextFrame();
    co_await NextFrame();
    // The copy may be gone after the two frames; if not, it returns to the pool, which also serves
    // ShowComboMessage.
    if (GameObject* copy = message.get(); copy && PoolManager::IsInstanced()) {
        PoolManager::instance()->ReturnInstance(*copy);
    }
}

void ComboDisplay::StartPreload()
{
    if (m_owner) {
        m_owner->StartSequence(FontPreload(m_owner->refAs<UIController>()));
    }
}

} // namespace kelvane
