#pragma once
#include <map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "foundation/MultilanguageString.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "platform/objects/SequenceScheduler.h"

namespace kelvane {

class GameObject;
class TextRenderer;
class UIController;

// The combo of the level: the count shown as a pulsing number with its caption while the ball keeps
// hitting bricks, and, when a combo of at least `minCombo` ends, a praise message thrown towards the paddle
// with its sound and voice. Owned by the UI controller, on whose sequences it runs; the game manager
// learns when the last message has left (the level-cleared save waits for it).
class ComboDisplay {
public:
    enum class ComboAnimation : int { Start = 0, End = 1, Update = 2 };

    static constexpr int MESSAGES = 25;
    static constexpr int COMBO_MESSAGE_POOL_SIZE = 6; // a busy level (a dozen balls) shows up to five at once

    struct ComboAnimationParameters {
        float updateFontSizeChange = 1.5f;
        float updateFontSizeChangeDuration = 0.125f; // seconds of game time
        float updateRestoreFontSizeDuration = 0.05f;
        float startOrEndDuration = 0.15f;
        float startOrEndFontSizeChange = 0.2f;
        float lightAngleAnimationSpeed = 2.0f;
    };
    struct ComboMessageAnimationParameters {
        int minCombo = 3;
        int maxComboToCacheInDictionary = 100;
        GameObject* templateObject = nullptr; // the message text, pooled
        float duration = 1.0f;
        bool moveToPaddlePosition = true;
        float paddlePositionMultiplier = 0.5f;
        glm::vec2 movementScreenPercent{0.0f, -0.3f};
        glm::vec3 movementWorld{0.0f, 0.0f, 0.0f};
        glm::vec3 rotationMin{0.0f, 0.0f, 5.0f};  // degrees
        glm::vec3 rotationMax{0.0f, 0.0f, 20.0f};
        float startFontSizeMultiplier = 1.0f;
        float endFontSizeMultiplier = 0.25f;
        float sizeBeginT = 0.0f;
        float alphaBeginT = 0.5f;
        float toAlpha = 0.0f;
    };

    // Scene data.
    Ref<TextRenderer> comboText;
    Ref<TextRenderer> comboLabelText;
    Ref<GameObject> comboMessagesContainer;
    ComboAnimationParameters comboAnimationParameters;
    ComboMessageAnimationParameters comboMessageAnimationParameters;

    // At the controller's creation.
    void Initialize(UIController& owner);
    // The first frame: the font preload.
    void StartPreload();
    // With the pools at level start: one message copy shown off-screen for two frames, so that the first
    // praise of the level does not pay for its copy's first activation.
    void StartMessagePreload();

    void UpdateCombo();
    void StopActiveCombo();
    bool isComboVisible() const;
    void ShowComboMessage(const MultilanguageString& message);
    // Each frame: the shimmer of the number and of the first flying message.
    void Update(float realTimeSinceStart);

    const MultilanguageString& GetComboMessage(int count) const;
    int GetComboMessageIndex(const MultilanguageString& message) const;
    int comboNumber() const { return m_comboNumber; }
    ComboAnimation lastComboAnimation() const { return m_lastComboAnimation; }
    std::size_t visibleComboMessages() const { return m_visibleComboMessagesList.size(); }
    // The message table: threshold -> index into the shipped messages.
    const std::vector<std::pair<int, int>>& comboMessagesList() const { return m_comboMessagesList; }
    static const std::vector<MultilanguageString>& Messages();

private:
    void BuildTable();
    void StopNumberAnimationAndFinish();
    void StartNumberAnimation(ComboAnimation animation);
    void StartLabelAnimation(ComboAnimation animation);
    void FinishNumberAnimation(ComboAnimation animation);
    void SetNumberVisible(bool visible);
    void ShowMessageForEndedCombo();
    void OnMessageEnded(TextRenderer& text, int messageIndex);

    Sequence NumberAnimation(ComboAnimation animation);
    Sequence LabelAnimation(ComboAnimation animation);
    static Sequence FontPreload(Ref<UIController> owner);
    static Sequence MessagePreload(Ref<GameObject> message);
    static Sequence MessageFlight(Ref<TextRenderer> text, Ref<UIController> owner, int messageIndex, glm::vec3 flight,
                                  glm::quat rotation);

    UIController* m_owner = nullptr;
    int m_comboNumber = 0;
    ComboAnimation m_lastComboAnimation = ComboAnimation::End;
    ComboAnimation m_runningAnimation = ComboAnimation::End;
    SequenceHandle m_numberAnimation;
    SequenceHandle m_labelAnimation;
    float m_comboTextDefaultFontSize = 1.0f;
    float m_comboMessageDefaultFontSize = 1.0f;
    std::vector<std::pair<int, int>> m_comboMessagesList;
    std::map<int, int> m_comboMessagesDictionary;
    std::vector<std::pair<Ref<TextRenderer>, int>> m_visibleComboMessagesList;

    friend class UIController;
};

} // namespace kelvane
