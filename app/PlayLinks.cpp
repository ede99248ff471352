#include "app/PlayLinks.h"

#include <memory>
#include <string>

#include "foundation/ServiceSlot.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "progress/DataManager.h"

namespace kelvane {

LevelData& PlayLinks::Progress::levelData()
{
    if (!m_parsed) {
        m_parsed = true;
        const std::string& text = DataManager::instance()->levelDataText();
        std::string error;
        if (auto parsed = LevelData::Parse(text, &error)) {
            m_levelData = std::move(*parsed);
            m_levelData.OnAwake();
        } else {
            Log::Error("[PlayLinks] The level catalogue cannot be read: " + error);
        }
    }
    return m_levelData;
}

bool PlayLinks::Progress::IsExtraLifePurchased() const
{
    return DataManager::instance()->saveData().IsUpgradePurchased(UpgradeTypes::ExtraLife);
}

void PlayLinks::Progress::OnLevelCleared(long long bricksDestroyed, int /*maxCombo*/) { m_bricksDestroyed = bricksDestroyed; }

GameManagerLinks::Progress::ClearResult PlayLinks::Progress::SetLevelCleared(int /*difficulty*/, int worldId, int levelId,
                                                                            int stars, int score, int maxCombo,
                                                                            bool isPerfect)
{
    DataManager::LevelClear clear;
    clear.worldId = worldId;
    clear.levelId = levelId;
    clear.stars = stars;
    clear.score = score;
    clear.maxCombo = maxCombo;
    clear.isPerfect = isPerfect;
    clear.coins = m_coins;
    clear.bricksDestroyed = m_bricksDestroyed;
    const DataManager::LevelClearResult result = DataManager::instance()->RecordLevelCleared(clear);
    return {result.isHighscore, result.previousHighscore};
}

void PlayLinks::SceneFlow::LoadDefaultScene() { Runtime::Current().Quit(); }

void PlayLinks::SceneFlow::ReloadCurrentScene()
{
    Runtime& run = Runtime::Current();
    run.scenes().LoadScene(run.scenes().activeSceneIndex());
}

void PlayLinks::Plug()
{
    ServiceSlot<GameManagerLinks::Progress>::Set(std::make_shared<Progress>());
    ServiceSlot<GameManagerLinks::SceneFlow>::Set(std::make_shared<SceneFlow>());
}

} // namespace kelvane
