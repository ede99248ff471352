/*
 * Checks the shared interface settings: the colours chosen by difficulty, and the captions and
 * hover rotation of on/off buttons. The difficulty comes from SettingsManager, and the
 * configuration has to pick up a later change without being asked to refresh.
 */
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "foundation/EventHandler.h"
#include "progress/SettingsManager.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane::test {
namespace {

// A run over the game's own data folder, for its texts.
class UIShared : public RunFixture {
protected:
    UIShared() : RunFixture(Options()) {}
    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }
};

TEST_F(UIShared, SelectsTheColoursOfTheCurrentDifficultyAndFollowsChanges)
{
    SettingsManager::instance()->SetDifficulty(SettingsManager::Difficulty::Normal);
    GameObject& object = Make("UISharedConfiguration");
    // Kept inactive while the component is added and its colours are set, so that it is activated
    // with the test's colours in place.
    object.SetActive(false);
    auto& config = object.AddComponent<UISharedConfiguration>();
    // The index is the difficulty's number: Normal reads entry 1, green here, and Hard reads entry
    // 2, red.
    config.difficultyColorSettings[1].color = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    config.difficultyColorSettings[2].color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    object.SetActive(true);
    EXPECT_EQ(config.GetDifficultyColorSettings().color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

    SettingsManager::instance()->SetDifficulty(SettingsManager::Difficulty::Hard); // raises the change
    EXPECT_EQ(config.currentDifficulty(), 2);
    EXPECT_EQ(config.GetDifficultyColorSettings().color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(UIShared, TogglesHaveTheirCaptionsInBothLanguages)
{
    // instance() supplies the configuration without the test making one.
    auto* config = UISharedConfiguration::instance();
    EXPECT_EQ(config->GetButtonBoolSettings(true).text.english(), "ON");
    EXPECT_EQ(config->GetButtonBoolSettings(true).text.spanish(), "SI");
    EXPECT_EQ(config->GetButtonBoolSettings(false).text.english(), "OFF");
    EXPECT_EQ(config->GetButtonBoolSettings(false).text.spanish(), "NO");
    EXPECT_EQ(config->GetButtonBoolSettings(true).onHoverRotation, glm::vec3(0.0f, 0.0f, 180.0f));
}

} // namespace
} // namespace kelvane::test
