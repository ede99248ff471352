#pragma once
// The main menu's test fixture: a run with a data folder of its own, the intro's services and the main
// menu scene built, its UI log and analytics events recorded, and a recording URL opener.
#include "RunFixture.h"
#include "TempFolder.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/GamepadButtonSprite.h"
#include "foundation/GamepadController.h"
#include "foundation/SceneLoader.h"
#include "platform/input/InputInjector.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/UrlOpener.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/DataSlot.h"
#include "progress/LevelData.h"
#include "progress/ProgressLinks.h"
#include "progress/SettingsManager.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/SaveData.h"
#include "ui/ButtonHandler.h"
#include "ui/CloudLoadMessage.h"
#include "ui/LevelSelectionMenu.h"
#include "ui/LevelSlot.h"
#include "ui/MainMenu.h"
#include "ui/MainMenuDecor.h"
#include "ui/MainMenuInterface.h"
#include "ui/QuitMenu.h"
#include "ui/RateUsMessage.h"
#include "ui/SystemMessage.h"
#include "ui/SystemMessageController.h"
#include "ui/UiLog.h"

#include <gtest/gtest.h>

namespace kelvane::test::main_menu_test {

using Difficulty = SettingsManager::Difficulty;

struct Clear {
    Difficulty difficulty;
    int world;
    int level;
    int stars;
    bool perfect;
};

// Made before the run, which keeps its files there.
// Keeps the store links the game asked to open instead of opening them.
class RecordingUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool OpenAllowed(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
};

struct DataFolder {
    TempFolder m_folder;
};

// The main-menu scene as the game builds it, over the shipped catalogue (two worlds of ten levels) and a
// save made of `clears`.
class MainMenuScene : private DataFolder, public RunFixture {
protected:
    MainMenuScene() : RunFixture(Options(m_folder))
    {
        urls = &run->services().Install(std::make_unique<RecordingUrlOpener>());
        ProgressLinks::Current().sendAnalytics = [this](const std::string& name, const ProgressLinks::AnalyticsParameters&) {
            events.push_back(name);
        };
    }

    static Runtime::Options Options(const TempFolder& folder)
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        options.persistentDataDir = folder.path();
        return options;
    }

    // `beforeFadeIn` runs once the scene is built, before its first fade-in ends.
    void Open(const std::vector<Clear>& clears, const std::function<void()>& beforeFadeIn = {})
    {
        run->tagsAndLayers().LoadFromJson(*run->resources().LoadText("project.json"));
        for (int index : {1, 3}) {
            run->scenes().Register(index, "Scene" + std::to_string(index), [](Scene&) {});
        }
        UiLog::Of(*run).SetWriter([this](const std::string& line) { uiLog.push_back(line); });
        BuildAudioController(scene());
        DataManager& data = *DataManager::instance();
        for (const Clear& c : clears) {
            bool highscore = false;
            int previous = 0;
            data.saveData().GetDataSlot(c.difficulty).SetLevelCleared(c.world, c.level, c.stars, 100, 5, c.perfect,
                                                                       highscore, previous);
        }
        for (DataSlot& slot : data.saveData().dataSlots) {
            slot.OnAwake();
        }
        MainMenuInterface::Build(scene());
        main = scene().FindObjectsOfType<MainMenu>().front();
        if (beforeFadeIn) {
            beforeFadeIn();
        }
        Frames(100); // past the first fade-in (1.5 s)
    }

    LevelSelectionMenu& OpenLevelSelection()
    {
        EXPECT_TRUE(main->OpenLevelSelection());
        Frames(100);
        return *main->levelSelectionMenu;
    }

    int Count(const std::string& line) const { return static_cast<int>(std::count(uiLog.begin(), uiLog.end(), line)); }
    int CountStarting(const std::string& start) const
    {
        return static_cast<int>(
            std::count_if(uiLog.begin(), uiLog.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
    }

    RateUsMessage* OpenRatePrompt() const
    {
        return dynamic_cast<RateUsMessage*>(SystemMessageController::instance()->GetActiveSystemMessage());
    }
    std::string SaveFile() const
    {
        std::ifstream in(DataManager::instance()->SaveFilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    RateData& rateData() { return DataManager::instance()->saveData().rateData; }

    MainMenu* main = nullptr;
    std::vector<std::string> uiLog;
    std::vector<std::string> events;
    RecordingUrlOpener* urls = nullptr;
};

inline const Clear RATE_LEVEL{Difficulty::Easy, 1, 10, 3, false}; // the level that unlocks the prompt

} // namespace kelvane::test::main_menu_test
