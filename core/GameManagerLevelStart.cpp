#include "core/GameManager.h"

// The game manager's level start: the counters, the services and pools made ready, the catalogue's rows
// checked once a run, the layout's fly-in and, once it is over, the first ball.

#include <climits>

#include "core/BrickMovementsController.h"
#include "core/LevelAnalytics.h"
#include "core/LevelLayout.h"
#include "foundation/ServiceSlot.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "progress/DataManager.h"
#include "progress/SettingsManager.h"

namespace kelvane {
namespace {

using Links = GameManagerLinks;

// The run-wide part of the game manager beside the play session: whether the first level start of the
// run has checked the catalogue's rows.
struct CatalogueCheckState {
    bool checkedBricksIntegrity = false;
};

CatalogueCheckState& CatalogueCheck() { return Runtime::Current().Extension<CatalogueCheckState>(); }

SettingsManager::Difficulty CurrentDifficulty() { return SettingsManager::instance()->difficulty(); }

} // namespace

bool GameManager::CheckedBricksIntegrity() { return CatalogueCheck().checkedBricksIntegrity; }

void GameManager::Start()
{
    DataManager* data = DataManager::instance();
    if (data && data->saveData().IsUpgradePurchased(UpgradeTypes::ExtraLife)) {
        m_lives += 1;
    }
    // A level the player chose to resume comes back with its counters now, its bricks before the fly-in.
    m_resume.Begin(*this);
    LevelData::Level* level = GetCurrentLevelData();
    if (!level) {
        Log::Error("[GameManager] Level " + GetCurrentLevelName() + " not found in the catalogue");
    }

    m_explosiveBricksAmountInThisLevel = 0;
    if (const BrickPreset* explosive = m_brickTables.GetBrickPreset(BrickPreset::EXPLOSIVE)) {
        m_explosiveBricksAmountInThisLevel = level ? level->GetNumberOfBricksWithPreset(explosive, m_brickTables) : 0;
    } else {
        Log::Error("[GetExplosiveBricksAmountInThisLevel] Explosive preset not found");
    }

    // The play scene's layout; without one (the game manager's tests) nothing is built, no fly-in.
    LevelLayout* layout = LevelLayout::Existing();
    if (layout) {
        layout->SetAnimationCamerasActive(true);
    }
    Links::UI& ui = Link<Links::UI>();
    ui.UpdateAll();
    ui.UpdateLevel(CurrentWorldId(), CurrentLevelId());
    SettingsManager::instance()->GetReady();
    Link<Links::SceneFlow>().GetSceneServicesReady();
    ui.HideHUD();
    if (layout) {
        layout->StartTexturePreload();
    }
    Link<Links::Balls>().CreatePools();
    if (layout) {
        layout->CreatePools(level);
    }
    ui.CreatePools();
    Link<Links::PowerUps>().CreatePools();

    if (!CatalogueCheck().checkedBricksIntegrity) {
        if (data) {
            data->levelData().CheckIntegrity_OnGameStarted([layout](int columns, const LevelData::Level& l) {
                return layout ? layout->GetMaxBrickRows(columns, l) : INT_MAX;
            });
        }
        CatalogueCheck().checkedBricksIntegrity = true;
    }

    if (!layout) {
        OnSpawnAnimationFinished();
        return;
    }
    Ref<GameManager> self = refAs<GameManager>();
    layout->BuildLevel(level, [self] {
        if (GameManager* manager = self.get()) {
            manager->OnSpawnAnimationFinished();
        }
    });
    m_resume.OnBricksSpawned(*this); // when the layout did not say so itself
}

void GameManager::OnSpawnAnimationFinished()
{
    m_resume.OnSpawnAnimationFinished(*this);
    SpawnBall();
    m_isGameStarted = true;
    m_resume.OnStarted(*this);
    BrickMovementsController::instance()->Execute();
    LevelAnalytics().LevelStart(GetCurrentLevelIndex(), CurrentWorldId(), CurrentLevelId(),
                                static_cast<int>(CurrentDifficulty()));
}

} // namespace kelvane
