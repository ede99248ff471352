#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "foundation/EventHandler.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/services/DesktopServices.h"
#include "progress/CloudQuery.h"
#include "progress/DataManager.h"
#include "progress/GPGManager.h"

namespace kelvane::test {
namespace {

// Two devices (data folders) sharing one cloud folder, as `--data-dir A --cloud-dir C` and
// `--data-dir B --cloud-dir C` give them.
class SharedCloudTest : public ::testing::Test {
protected:
    // The game plays `level` of world 1 with the built-in player on a device, as
    // `kelvane --headless --data-dir D --cloud-dir C --level 1-L --bot follow --exit-on-gameover` does.
    void Clear(const TempFolder& device, int level)
    {
        CommandLine options;
        options.headless = true;
        options.level = std::make_pair(1, level);
        options.bot = "follow";
        options.exitOnGameOver = true;
        options.maxSeconds = 600.0;
        options.dataDir = device.path();
        options.cloudDir = cloud.path();
        std::string result;
        {
            Game game(options, [&result](const std::string& line) { result = line; });
            ASSERT_EQ(game.Run(), 0);
        }
        EventHandler::ClearAll();
        ASSERT_NE(result.find("state=LevelCleared"), std::string::npos) << result;
    }

    // A run on a device's folder with the desktop services, signed in, and the settings menu's cloud buttons.
    struct Device {
        Device(const TempFolder& data, const TempFolder& cloud)
        {
            Runtime::Options options;
            options.resourceDir = KELVANE_DATA_DIR;
            options.persistentDataDir = data.path();
            options.cloudDir = cloud.path();
            run = std::make_unique<Runtime>(options);
            InstallDesktopServices(*run);
            query = &run->activeScene().CreateObject("SettingsMenu").AddComponent<CloudQuery>();
            GPGManager::instance()->Authenticate(true);
            Frames(2);
        }
        ~Device()
        {
            run.reset();
            EventHandler::ClearAll();
        }
        void Frames(int count)
        {
            for (int i = 0; i < count; ++i) {
                run->Frame(1.0 / 60.0);
            }
        }
        DataManager& data() { return *DataManager::instance(); }

        std::unique_ptr<Runtime> run;
        CloudQuery* query = nullptr;
    };

    TempFolder cloud;
    TempFolder a;
    TempFolder b;
};

TEST_F(SharedCloudTest, ProgressTravelsThroughTheCloudButNeverBackwards)
{
    Clear(a, 1);
    {
        Device deviceA(a, cloud);
        ASSERT_TRUE(GPGManager::instance()->Authenticated());
        deviceA.query->StartSave();
        deviceA.Frames(6);
    }
    {
        Device deviceB(b, cloud);
        EXPECT_FALSE(deviceB.data().saveData().GetDataSlot().IsLevelCleared(1, 1));
        deviceB.query->StartLoad();
        deviceB.Frames(4);
        ASSERT_NE(deviceB.data().cloudSaveData(), nullptr);
        ASSERT_TRUE(deviceB.data().LoadSaveDataFromCloud()); // the player confirms the cloud load message
    }
    {
        Device deviceB(b, cloud);
        EXPECT_TRUE(deviceB.data().saveData().GetDataSlot().IsLevelCleared(1, 1));
    }

    Clear(a, 2);
    const std::string before = a.ReadFile(DataManager::SaveFileName);
    {
        LogCapture log;
        Device deviceA(a, cloud);
        deviceA.query->StartLoad();
        deviceA.Frames(4);
        EXPECT_FALSE(deviceA.data().LoadSaveDataFromCloud());
        EXPECT_TRUE(deviceA.data().saveData().GetDataSlot().IsLevelCleared(1, 2));
    }
    EXPECT_EQ(a.ReadFile(DataManager::SaveFileName), before);
}

} // namespace
} // namespace kelvane::test
