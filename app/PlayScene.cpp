/*
 * Assembles the level scene from cameras, interface, controllers and the level flow, with a bot if
 * one is asked for. Build registers the templates first, because the ball, the hit particles and
 * the power-ups are then looked up in the run's library. The scene's own options are handed on to
 * the LevelFlow and Bot components.
 */
#include "app/PlayScene.h"

#include "app/LevelFlow.h"
#include "core/BrickTemplates.h"
#include "core/GameManager.h"
#include "core/LevelCameras.h"
#include "core/LevelLayout.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "play/BallController.h"
#include "play/Bot.h"
#include "play/LevelBackgroundBuilder.h"
#include "play/PlayTemplates.h"
#include "play/PowerUpController.h"
#include "play/PowerUpTemplates.h"
#include "ui/BusySpinnerView.h"
#include "ui/InLevelInterface.h"
#include "foundation/ScreenController.h"

namespace kelvane {
void PlayScene::RegisterTemplates(TemplateLibrary& templates)
{
    PlayTemplates::Register(templates);
    BrickTemplates::Register(templates);
    PowerUpTemplates::Register(templates);
}

void PlayScene::Build(Scene& scene) const
{
    Runtime& run = Runtime::Current();
    RegisterTemplates(run.templates());

    // The main camera, the fly-in cameras, the top camera and the light, before the screen controller
    // that adapts them to the screen.
    LevelCameras::BuildLevelCameras(scene);
    scene.CreateObject("ScreenController").AddComponent<ScreenController>();
    LevelBackgroundBuilder::Build(scene);
    BusySpinnerView::Build(scene);
    InLevelInterface::Build(scene);

    GameObject& balls = scene.CreateObject("BallController");
    // Depends on RegisterTemplates having run above: the result of Get is dereferenced at once.
    balls.AddComponent<BallController>().ballTemplate = run.templates().Get(PlayTemplates::BALL)->ref();
    scene.CreateObject("LevelLayout").AddComponent<LevelLayout>(); // the field the game manager lays out
    GameManager& manager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    manager.fireballHitParticles = run.templates().Get(BrickTemplates::FIREBALL_HIT_PARTICLES)->ref();
    GameObject& powerUps = scene.CreateObject("PowerUpController");
    // Configured asleep: the controller caches its templates when it wakes.
    powerUps.SetActive(false);
    PowerUpTemplates::Configure(powerUps.AddComponent<PowerUpController>(), run.templates());
    powerUps.SetActive(true);

    GameObject& flowObject = scene.CreateObject("LevelFlow");
    LevelFlow& flow = flowObject.AddComponent<LevelFlow>();
    // LevelFlow uses both fields in Update, so setting them after AddComponent is early enough. An
    // empty writeResult makes it print to standard output.
    flow.exitOnGameOver = exitOnGameOver;
    flow.writeResult = writeResult;

    if (!bot.empty()) {
        GameObject& botObject = scene.CreateObject("Bot");
        // Any non-empty value other than "idle" selects Follow, so a misspelt style also gives a
        // following bot.
        botObject.AddComponent<Bot>().style = bot == "idle" ? BotInput::Style::Idle : BotInput::Style::Follow;
    }
}

} // namespace kelvane
