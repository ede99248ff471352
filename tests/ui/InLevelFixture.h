#pragma once
// The in-level interface's test fixture: a play scene's UI controller and game manager with the menus
// recorded, and the sounds the audio controller played.
#include "RunFixture.h"
#include "core/GameManager.h"
#include "core/LevelCameras.h"
#include "foundation/EventHandler.h"
#include "foundation/PoolManager.h"
#include "foundation/ScreenController.h"
#include "foundation/ServiceSlot.h"
#include "foundation/TopCamera.h"
#include "foundation/AudioController.h"
#include "foundation/Tools.h"
#include "foundation/AudioControllerBuilder.h"
#include "foundation/AudioPlaybackLog.h"
#include "platform/audio/headless/HeadlessAudioSystem.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Time.h"
#include "progress/SettingsManager.h"
#include "ui/TextTweens.h"
#include "play/BallController.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Camera.h"
#include "platform/services/recording/RecordingAnalytics.h"
#include "platform/services/recording/RecordingGameServices.h"
#include "platform/text/TextRenderer.h"
#include "progress/DataManager.h"
#include "progress/GameIds.h"
#include "ui/ComboDisplay.h"
#include "ui/HUD.h"
#include "ui/InLevelInterface.h"
#include "ui/LevelClearedMenu.h"
#include "ui/UIController.h"
#include "ui/UIControllerLink.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kelvane::test::in_level_test {

// What the menus were asked, in order; which of them are open.
class RecordingMenus : public UIController::Menus {
public:
    bool IsSystemMessageOpen() const override { return messageOpen; }
    void CloseActiveMessage() override { calls.push_back("close message"); }
    bool IsContinueMenuOpen() const override { return continueOpen; }
    void CloseContinueMenu() override { calls.push_back("decline continue"); }
    void OnPressPauseBackKey(bool gamepad, bool) override { calls.push_back(gamepad ? "pause (pad B)" : "pause"); }
    void OpenContinueMenu() override { calls.push_back("continue"); }
    void OpenLevelFailedMenu() override { calls.push_back("failed"); }
    void OpenLevelClearedMenu(bool isHighscore, int previousHighscore) override
    {
        calls.push_back("cleared " + std::string(isHighscore ? "highscore " : "") + std::to_string(previousHighscore));
    }

    bool messageOpen = false;
    bool continueOpen = false;
    std::vector<std::string> calls;
};

// The play scene's cameras and screen, a game manager with no level to start, and the in-level
// interface, over the game's own data folder (texts, sounds, identifiers).
class InLevel : public RunFixture {
protected:
    // What the run holds before the interface is built.
    struct Setup {
        bool showFps = false;           // the stored preference that shows the frame-rate counter
        int fieldLayer = -1; // the layer named "UI - GamePerspective", as the project file names it; -1: none
    };
    InLevel() : InLevel(Setup{}) {}
    explicit InLevel(Setup setup) : RunFixture(Options())
    {
        if (setup.showFps) {
            run->preferences().SetInt(UIController::PrefsKey_ShowFPS, 1);
        }
        if (setup.fieldLayer >= 0) {
            run->tagsAndLayers().SetLayerName(setup.fieldLayer, UIController::LAYER_UI_GAMEPERSPECTIVE);
        }
        // Sound as in a headless game: nothing recorded by the back-end (the playback log below tells what played).
        run->AddSystem<AudioSystem>(std::make_unique<HeadlessAudioSystem>(run->time(), run->resources().folder(), false));
        menus = std::make_shared<RecordingMenus>();
        ServiceSlot<UIController::Menus>::Set(menus);
        ServiceSlot<GameManagerLinks::UI>::Set(std::make_shared<UIControllerLink>());
        BuildAudioController(scene());
        LevelCameras::BuildLevelCameras(scene());
        Make("ScreenController").AddComponent<ScreenController>();
        ui = &InLevelInterface::Build(scene());
        GameManager::SetCurrentLevel(0, 0); // no level: nothing spawns
        Make("BallController").AddComponent<BallController>();
        game = &Make("GameManager").AddComponent<GameManager>();
        AudioPlaybackLog::Current().SetWriter([this](const std::string& line) { played.push_back(line); });
        Frames(3); // past the fonts' preload
        log.Clear();
    }
    static Runtime::Options Options()
    {
        Runtime::Options options;
        options.resourceDir = KELVANE_DATA_DIR;
        return options;
    }
    std::vector<std::string> Effects(const std::string& name) const
    {
        std::vector<std::string> found;
        for (const std::string& line : played) {
            if (line.find(name) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::string> played; // what the audio controller played, in order
    std::shared_ptr<RecordingMenus> menus;
    UIController* ui = nullptr;
    GameManager* game = nullptr;
};

} // namespace kelvane::test::in_level_test
