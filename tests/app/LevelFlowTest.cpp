/*
 * Tests the start of a play scene, the frame pacing and the end of a level on small scenes built
 * by hand, with no level played. The end-of-level tests pair a GameManager with a LevelFlow, set
 * the game-over state themselves and step a few frames. They then read the outcome from two
 * places: the lines collected through writeResult, and whether the run was asked to quit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunFixture.h"
#include "app/Game.h"
#include "app/LevelFlow.h"
#include "app/PlayLinks.h"
#include "foundation/EventHandler.h"
#include "foundation/LocalizationManager.h"
#include "foundation/VibrationManager.h"
#include "foundation/ScreenController.h"
#include "core/GameManager.h"
#include "platform/objects/SceneManager.h"

namespace kelvane::test {
namespace {

// Counts the language announcements it hears, as the in-level interface's texts listen for them.
class LanguageListener : public Cloneable<LanguageListener> {
public:
    int heard = 0;
    // Subscribes and unsubscribes in pairs, so the event holds no pointer to a disabled listener.
    void OnEnable() override { EventHandler::OnLocalizationChange.Subscribe(this, &LanguageListener::Heard); }
    void OnDisable() override { EventHandler::OnLocalizationChange.Unsubscribe(this, &LanguageListener::Heard); }
    void Heard() { ++heard; }
};

class LevelFlowTest : public RunFixture {
protected:
    LevelFlow& AddFlow(bool exitOnGameOver)
    {
        LevelFlow& flow = Make("LevelFlow").AddComponent<LevelFlow>();
        flow.exitOnGameOver = exitOnGameOver;
        flow.writeResult = [this](const std::string& line) { lines.push_back(line); };
        return flow;
    }
    std::vector<std::string> lines;
};

TEST_F(LevelFlowTest, ThePlaySceneStartReadiesItsServices)
{
    PlayLinks::SceneFlow flow;
    // Created before the services are readied, so that it is there to hear the announcement.
    const LanguageListener& listener = Make("Texts").AddComponent<LanguageListener>();
    // Without this check, services left over from elsewhere would make the later ones pass by
    // themselves.
    EXPECT_FALSE(ScreenController::IsInstanced() || VibrationManager::IsInstanced() || LocalizationManager::IsInstanced());
    flow.GetSceneServicesReady();
    Frames(1);
    EXPECT_TRUE(ScreenController::IsInstanced());
    EXPECT_TRUE(VibrationManager::IsInstanced());
    EXPECT_TRUE(LocalizationManager::IsInstanced());
    EXPECT_EQ(listener.heard, 1) << "the scene's start tells its texts the language once";
}

TEST_F(LevelFlowTest, TheWindowPacesFramesAtTheTargetRate)
{
    Time& clock = run->time();
    EXPECT_DOUBLE_EQ(Game::FrameInterval(clock), clock.fixedDeltaTime()) << "no target: one fixed step";
    for (int fps : {30, 60, 120}) {
        clock.SetTargetFrameRate(fps);
        EXPECT_DOUBLE_EQ(Game::FrameInterval(clock), 1.0 / fps);
    }
    // -1 removes the target set in the loop, and the interval falls back to the fixed step.
    clock.SetTargetFrameRate(-1);
    EXPECT_DOUBLE_EQ(Game::FrameInterval(clock), clock.fixedDeltaTime());
}

TEST_F(LevelFlowTest, OneResultLineWhenTheLevelFailsThenTheRunEnds)
{
    GameManager::SetCurrentLevel(2, 7);
    GameManager& game = Make("GameManager").AddComponent<GameManager>();
    AddFlow(true);
    // These 30 frames, at 60 a second, are the seconds=0.5 of the result line; no result may be
    // written while the level is still running.
    Frames(30);
    EXPECT_TRUE(lines.empty());
    game.SetScore(340);
    game.SetGameOver(GameManager::GameOver::LevelFailed);
    // Several frames pass after the failure, so a flow that wrote its result on every frame would
    // leave more than one line.
    Frames(3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "result level=2-7 difficulty=easy state=LevelFailed score=340 stars=0 perfect=0 lives=1 "
                        "coins=0 maxcombo=0 seconds=0.5");
    EXPECT_TRUE(run->quitRequested());
}

TEST_F(LevelFlowTest, ClearedLevelWaitsForItsSaveBeforeLeaving)
{
    GameManager& game = Make("GameManager").AddComponent<GameManager>();
    AddFlow(true);
    Frames(2);
    game.SetGameOver(GameManager::GameOver::LevelCleared);
    Frames(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("state=LevelCleared"), std::string::npos);
    // The save may already be finished after this one frame, so quitting is ruled out only while
    // the game still reports that it is waiting.
    if (game.LevelClearedWaiting()) {
        EXPECT_FALSE(run->quitRequested()) << "the result is not saved yet";
    }
    // Steps until the flow asks to quit, for at most 600 frames; the line count below then shows
    // that the wait did not write the result again.
    for (int i = 0; i < 600 && !run->quitRequested(); ++i) {
        Frames(1);
    }
    EXPECT_TRUE(run->quitRequested());
    EXPECT_EQ(lines.size(), 1u);
}

} // namespace
} // namespace kelvane::test
