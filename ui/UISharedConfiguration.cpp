#include "ui/UISharedConfiguration.h"

#include <algorithm>

#include "foundation/EventHandler.h"
#include "platform/Runtime.h"

namespace kelvane {

void UISharedConfiguration::Prepare()
{
    if (m_ready) {
        return;
    }
    m_ready = true;
    SelectCurrentDifficulty();
}

void UISharedConfiguration::SelectCurrentDifficulty()
{
    // Stored out of range (a hand-edited file) reads as the nearest difficulty.
    m_difficulty = std::clamp(runtime().preferences().GetInt(DIFFICULTY_KEY, 0), 0, DIFFICULTY_COUNT - 1);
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
