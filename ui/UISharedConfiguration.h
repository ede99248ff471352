/*
 * Holds the looks that menus share and hands out the set that fits the current difficulty or
 * toggle state. Scene data fills the public fields, and the private part remembers which
 * difficulty entry is in use. GetDifficultyColorSettings prepares itself on demand, so menus may
 * call it before this object's Awake has run.
 */
#pragma once
#include "foundation/MultilanguageString.h"
#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "foundation/Singleton.h"
#include "platform/render/Sprite.h"
#include "platform/text/TextGradient.h"

namespace kelvane {

class GameObject;

// UI settings every menu shares: the colours of each difficulty, the looks of on/off toggles and the
// message templates. Follows difficulty changes while enabled.
class UISharedConfiguration : public Singleton<UISharedConfiguration> {
public:
    // Sizes the colour array and bounds the clamp on the index, so a new difficulty needs both a
    // higher count and its own entry.
    static constexpr int DIFFICULTY_COUNT = 3; // Easy, Normal, Hard
    // The captions of on/off toggles, from the game's texts.
    static const MultilanguageString& ButtonOnText();
    static const MultilanguageString& ButtonOffText();

    struct DifficultyColorSettings {
        glm::vec4 color{1.0f};
        glm::vec4 monochromaticColor{1.0f};
        glm::vec4 complementaryColor{1.0f};
        std::shared_ptr<TextGradientPreset> gradient;      // text, normal
        std::shared_ptr<TextGradientPreset> gradientHover; // text, pressed
        Sprite starEnabled;
        Sprite starBarActive;
        Sprite star3dLeft;
        Sprite star3dCenter;
    };

    struct ButtonBoolSettings {
        std::shared_ptr<TextGradientPreset> TextGradientDefault;
        std::shared_ptr<TextGradientPreset> TextGradientHover;
        glm::vec4 SpriteColor{1.0f};
        glm::vec3 onHoverRotation{0.0f, 0.0f, 180.0f};
        MultilanguageString text;
    };

    // Scene data.
    const GameObject* systemMessageTemplate = nullptr;
    const GameObject* rateUsMessageTemplate = nullptr;
    const GameObject* smLoadingIndicatorTemplate = nullptr;
    std::array<DifficultyColorSettings, DIFFICULTY_COUNT> difficultyColorSettings{};
    // The caption is copied from the text table while this object is being constructed, so the
    // table must be able to answer by then.
    ButtonBoolSettings buttonOnSettings{nullptr, nullptr, glm::vec4(1.0f), {0.0f, 0.0f, 180.0f}, ButtonOnText()};
    ButtonBoolSettings buttonOffSettings{nullptr, nullptr, glm::vec4(1.0f), {0.0f, 0.0f, 180.0f}, ButtonOffText()};

    // Not const, because the first call may still have to make the selection.
    const DifficultyColorSettings& GetDifficultyColorSettings();
    void MakeSureItsAwake() { Prepare(); }
    const ButtonBoolSettings& GetButtonBoolSettings(bool on) const { return on ? buttonOnSettings : buttonOffSettings; }
    int currentDifficulty() const { return m_difficulty; }

    void Awake() override { Prepare(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Prepare();
    void SelectCurrentDifficulty();
    void OnDifficultyChange();

    // Stays 0 until Prepare has run; currentDifficulty() returns it as it is and does not trigger
    // the selection.
    int m_difficulty = 0;
    // Points into difficultyColorSettings of this same object and owns nothing. Edits to the
    // selected entry show through it at once; it is null until Prepare has run.
    const DifficultyColorSettings* m_difficultyColorSettings = nullptr;
    bool m_ready = false;
};

} // namespace kelvane
