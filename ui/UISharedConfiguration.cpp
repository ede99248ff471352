/*
 * Keeps the colour set of the current difficulty selected. The first use, from Awake or from a
 * getter, makes the selection, and each difficulty change while enabled makes it again.
 */
#include "ui/UISharedConfiguration.h"

#include <algorithm>

#include "foundation/EventHandler.h"
#include "foundation/TextTable.h"
#include "platform/objects/Runtime.h"
#include "progress/SettingsManager.h"

namespace kelvane {

const MultilanguageString& UISharedConfiguration::ButtonOnText() { return TextTable::Text("UISharedConfiguration.ButtonOnText"); }

const MultilanguageString& UISharedConfiguration::ButtonOffText()
{
    return TextTable::Text("UISharedConfiguration.ButtonOffText");
}

void UISharedConfiguration::Prepare()
{
    // Later calls return at once; from then on only the difficulty event moves the selection.
    if (m_ready) {
        return;
    }
    m_ready = true;
    SelectCurrentDifficulty();
}

void UISharedConfiguration::SelectCurrentDifficulty()
{
    // The setting is forced into 0 to 2 before it indexes the array: a stored 7 selects entry 2, a
    // stored -1 entry 0.
    m_difficulty = std::clamp(static_cast<int>(SettingsManager::instance()->difficulty()), 0, DIFFICULTY_COUNT - 1);
    m_difficultyColorSettings = &difficultyColorSettings[static_cast<std::size_t>(m_difficulty)];
}

const UISharedConfiguration::DifficultyColorSettings& UISharedConfiguration::GetDifficultyColorSettings()
{
    Prepare();
    return *m_difficultyColorSettings;
}

void UISharedConfiguration::OnEnable()
{
    EventHandler::OnDifficultyChange.Subscribe(this, &UISharedConfiguration::OnDifficultyChange);
}

void UISharedConfiguration::OnDisable()
{
    EventHandler::OnDifficultyChange.Unsubscribe(this, &UISharedConfiguration::OnDifficultyChange);
}

void UISharedConfiguration::OnDifficultyChange() { SelectCurrentDifficulty(); }

} // namespace kelvane
