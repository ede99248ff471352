#pragma once
// The game manager's test fixture: recording doubles of the parts it calls through its links; the run's
// real data manager over a data folder of the test's own (a catalogue of two worlds, a save written by
// the test) and the real audio controller with the game's sounds on the device-free back-end (what it
// played read from its playback log); a level started with the small brick tables, and bricks spawned or
// placed as the layout would.
#include <gtest/gtest.h>

#include <functional>

#include "BrickFixtures.h"
#include "core/Brick.h"
#include "core/BrickTemplates.h"
#include "core/BrickMovementsController.h"
#include "core/Coin.h"
#include "core/GameManager.h"
#include "core/InvisibleBricksPulse.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/AudioPlaybackLog.h"
#include "foundation/ParticleSystemPool.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "foundation/PlaySession.h"
#include "foundation/ServiceSlot.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Time.h"
#include "progress/DataManager.h"
#include "progress/SaveData.h"
#include "progress/SettingsManager.h"
#include "support/GameDataFolder.h"
#include "support/RunFixture.h"

namespace kelvane::game_manager_test {

using Links = GameManagerLinks;

// ---- recording doubles of the parts the game manager calls ----

struct FakeUI : Links::UI {
    void StopActiveCombo() override { calls.push_back("stop combo"); }
    bool isComboVisible() const override { return comboVisible; }
    void ShowLevelClearedMenu(bool isHighScore, int previous) override
    {
        calls.push_back(std::string("cleared menu ") + (isHighScore ? "high " : "") + std::to_string(previous));
    }
    bool CanContinue() const override { return canContinue; }
    void ShowContinueMenu() override { calls.push_back("continue menu"); }
    void ShowLevelFailedMenu() override { calls.push_back("failed menu"); }

    bool comboVisible = false;
    bool canContinue = false;
    std::vector<std::string> calls;
};

struct FakeBalls : Links::Balls {
    bool HasActiveBalls() const override { return active > 0; }
    int SpawnedBallCount() const override { return spawned; }
    bool AnySpawnedFireball() const override { return fireball; }
    void SpawnBallOnPaddle() override { ++served; }
    bool IsAttachedToPaddle(const Ball*) const override { return attached; }
    float Radius(const Ball*) const override { return 0.4f; }
    float PositionX(const Ball*) const override { return x; }
    void CloneMovingBall(Ball*) override { ++movingClones; }
    void CloneAttachedBall(Ball*, float offsetX) override { offsets.push_back(offsetX); }
    void TurnBallsIntoCoins() override { ++turnedIntoCoins; }

    int active = 0;
    int spawned = 1;
    bool fireball = false;
    int served = 0;
    bool attached = false;
    float x = 0.0f;
    int movingClones = 0;
    int turnedIntoCoins = 0;
    std::vector<float> offsets;
};

struct FakeSceneFlow : Links::SceneFlow {
    void LoadDefaultScene() override { calls.push_back("menu"); }
    void ReloadCurrentScene() override { calls.push_back("reload"); }
    std::vector<std::string> calls;
};

// A brick that can be told its destruction has begun, as a hit would.
class TestBrick : public Brick {
public:
    void BeginDestructionForTest() { BeginDestruction(); }
};

class ExplosiveTestBrick : public Cloneable<ExplosiveTestBrick, Brick> {
public:
    bool IsExplosive() const override { return true; }
};

// The run's folders, made before the run.
// Made before the run and gone after it: the run's playback writer notes into `played` until the end.
struct GameData {
    test::GameDataFolder data;
    std::vector<std::string> played; // the audio controller's playback log
};

class GameManagerTest : protected GameData, public test::RunFixture {
protected:
    GameManagerTest() : RunFixture(data.Options())
    {
        ui = PlugAs<Links::UI, FakeUI>();
        balls = PlugAs<Links::Balls, FakeBalls>();
        flow = PlugAs<Links::SceneFlow, FakeSceneFlow>();
        GameManager::SetCurrentLevel(1, 1);
        data.WriteCatalogue(test::PlainCatalogueText({10, 2})); // unless a test writes its own first
        // The game's sounds as a headless game plays them; the playback log tells what played.
        data.LinkGameData({"audio.json", "audio"});
        run->AddSystem<AudioSystem>(std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder(), false));
        AudioPlaybackLog::Current().SetWriter([this](const std::string& line) { played.push_back(line); });
        BuildAudioController(scene());
        log.Clear();
    }

    // The catalogue the data manager reads as it is made (by the first level's start), in place of the two
    // plain worlds.
    void UseCatalogue(const std::string& json)
    {
        ASSERT_FALSE(DataManager::IsInstanced()) << "the data manager has read its catalogue already";
        data.WriteCatalogue(json);
    }

    // The save file the data manager reads as it is made: a fresh record changed by `change`.
    void UseSave(const std::function<void(SaveData&)>& change)
    {
        ASSERT_FALSE(DataManager::IsInstanced()) << "the data manager has read its save file already";
        SaveData record;
        change(record);
        data.WriteSave(record.ToJson());
    }

    SaveData& Record() { return DataManager::instance()->saveData(); }
    // How many clears the record has counted.
    int Clears() { return Record().totalLevelsCleared; }
    // What the record holds of a cleared level in the slot of the current difficulty, with the record's
    // coins and bricks destroyed: "d0 1-1 stars 3 score 400 combo 6 imperfect coins 0 bricks 0"; "none"
    // when that slot does not have it.
    std::string Recorded(int worldId, int levelId)
    {
        const int difficulty = static_cast<int>(SettingsManager::instance()->difficulty());
        const DataSlot::Level* level = Record().GetDataSlot().GetWorldLevel(worldId, levelId);
        if (!level) {
            return "none";
        }
        return "d" + std::to_string(difficulty) + " " + std::to_string(worldId) + "-" + std::to_string(levelId) +
               " stars " + std::to_string(level->stars) + " score " + std::to_string(level->highscore) + " combo " +
               std::to_string(level->maxCombo) + (level->isPerfect ? " perfect" : " imperfect") + " coins " +
               std::to_string(Record().GetCoins()) + " bricks " + std::to_string(Record().totalBricksDestroyed);
    }

    // What the audio controller played of the game manager's own sounds, in order, without the time
    // stamps: "effect OnBallLost", "effect OnDetonateSwitch", "effect OnBrickExplode", "music LevelStart"
    // and "music fade-out" (the music going to none).
    std::vector<std::string> Sounds() const
    {
        static const char* const OWN[] = {"effect OnBallLost", "effect OnDetonateSwitch", "effect OnBrickExplode",
                                          "music LevelStart", "music fade-out"};
        std::vector<std::string> sounds;
        for (const std::string& line : played) {
            const std::string what = line.substr(line.find(' ') + 1);
            for (const char* own : OWN) {
                const std::string name(own);
                if (what.compare(0, name.size(), name) == 0 && (what.size() == name.size() || what[name.size()] == ' ')) {
                    sounds.push_back(name);
                }
            }
        }
        return sounds;
    }

    template <class I, class T>
    std::shared_ptr<T> PlugAs()
    {
        auto fake = std::make_shared<T>();
        ServiceSlot<I>::Set(fake);
        return fake;
    }

    // The play scene's game manager with the small brick tables, through its first frame.
    GameManager& StartLevel()
    {
        GameObject& object = Make("GameManager");
        object.SetActive(false);
        GameManager& manager = object.AddComponent<GameManager>();
        manager.brickPresets = test::SmallPresets();
        manager.brickColorConfiguration = test::SmallColors();
        object.SetActive(true);
        Frames(2);
        return manager;
    }

    TestBrick& SpawnBrick(GameManager& manager, const char* preset, int lives)
    {
        std::vector<BrickColorConfiguration*> colors(static_cast<std::size_t>(lives),
                                                     manager.GetBrickColorConfiguration(std::string("Red")));
        TestBrick& brick = Make("Brick").AddComponent<TestBrick>();
        brick.Configure(BrickConfiguration(0, manager.GetBrickPreset(preset), colors, nullptr, nullptr, 0.0f, 1.0f, false),
                        1.0f, 0.0f);
        manager.RegisterSpawnedBrick(brick);
        return brick;
    }

    // A unit brick with its collider at (x, y), of brick definition `id`, as the spawner places it.
    template <class Kind = TestBrick>
    Ref<Brick> PlaceBrick(GameManager& manager, const char* preset, int lives, int id, glm::vec3 position)
    {
        std::vector<BrickColorConfiguration*> colors(static_cast<std::size_t>(lives),
                                                     manager.GetBrickColorConfiguration(std::string("Red")));
        GameObject& object = Make("Brick");
        object.SetTag(Brick::TAG);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>();
        Kind& brick = object.AddComponent<Kind>();
        brick.Configure(BrickConfiguration(id, manager.GetBrickPreset(preset), colors, nullptr, nullptr, 0.0f, 1.0f, false),
                        1.0f, 0.0f);
        manager.RegisterSpawnedBrick(brick);
        return brick.template refAs<Brick>();
    }

    static bool Gone(const Ref<Brick>& brick) { return !brick || brick->IsBeingDestroyed(); }

    // Frames of 1/60 s until the time scale is back to 1; the count, or -1 after `limit`.
    int FramesUntilFullSpeed(int limit = 200)
    {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (run->time().timeScale() == 1.0f) {
                return i;
            }
        }
        return -1;
    }

    std::shared_ptr<FakeUI> ui;
    std::shared_ptr<FakeBalls> balls;
    std::shared_ptr<FakeSceneFlow> flow;
};

} // namespace kelvane::game_manager_test
