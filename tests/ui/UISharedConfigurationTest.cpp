#include <gtest/gtest.h>

#include "RunFixture.h"
#include "foundation/EventHandler.h"
#include "ui/UISharedConfiguration.h"

namespace kelvane::test {
namespace {

using UIShared = RunFixture;

TEST_F(UIShared, SelectsTheColoursOfTheCurrentDifficultyAndFollowsChanges)
{
    run->preferences().SetInt(UISharedConfiguration::DIFFICULTY_KEY, 1);
    GameObject& object = Make("UISharedConfiguration");
    object.SetActive(false);
    auto& config = object.AddComponent<UISharedConfiguration>();
    config.difficultyColorSettings[1].color = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    config.difficultyColorSettings[2].color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    object.SetActive(true);
    EXPECT_EQ(config.GetDifficultyColorSettings().color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));

    run->preferences().SetInt(UISharedConfiguration::DIFFICULTY_KEY, 7); // out of range reads as Hard
    EventHandler::DifficultyChange();
    EXPECT_EQ(config.currentDifficulty(), 2);
    EXPECT_EQ(config.GetDifficultyColorSettings().color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(UIShared, TogglesHaveTheirCaptionsInBothLanguages)
{
    auto* config = UISharedConfiguration::instance();
    EXPECT_EQ(config->GetButtonBoolSettings(true).text.english, "ON");
    EXPECT_EQ(config->GetButtonBoolSettings(true).text.spanish, "SI");
    EXPECT_EQ(config->GetButtonBoolSettings(false).text.english, "OFF");
    EXPECT_EQ(config->GetButtonBoolSettings(false).text.spanish, "NO");
    EXPECT_EQ(config->GetButtonBoolSettings(true).onHoverRotation, glm::vec3(0.0f, 0.0f, 180.0f));
}

} // namespace
} // namespace kelvane::test
