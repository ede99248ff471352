#include "app/PlayScene.h"

#include "app/LevelFlow.h"
#include "core/BrickTemplates.h"
#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "play/BallController.h"
#include "play/Bot.h"
#include "play/PlayTemplates.h"
#include "ui/ScreenController.h"

namespace kelvane {
namespace {

// Until the level backgrounds exist: a deep night blue.
constexpr glm::vec4 BACKGROUND{0.05f, 0.07f, 0.16f, 1.0f};

} // namespace

void PlayScene::Build(Scene& scene) const
{
    Runtime& run = Runtime::Current();
    PlayTemplates::Register(run.templates());
    BrickTemplates::Register(run.templates());

    // The camera looks at the play plane from z = -10, 16 units tall at the reference aspect.
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    camera.backgroundColor = BACKGROUND;
    scene.CreateObject("ScreenController").AddComponent<ScreenController>();
    GameObject& lightObject = scene.CreateObject("Light");
    lightObject.transform().SetEulerAngles({35.0f, -30.0f, 0.0f});
    lightObject.AddComponent<Light>();

    GameObject& balls = scene.CreateObject("BallController");
    balls.AddComponent<BallController>().ballTemplate = run.templates().Get(PlayTemplates::BALL)->ref();
    scene.CreateObject("GameManager").AddComponent<GameManager>();

    GameObject& flowObject = scene.CreateObject("LevelFlow");
    LevelFlow& flow = flowObject.AddComponent<LevelFlow>();
    flow.exitOnGameOver = exitOnGameOver;
    flow.writeResult = writeResult;

    if (!bot.empty()) {
        GameObject& botObject = scene.CreateObject("Bot");
        botObject.AddComponent<Bot>().style = bot == "idle" ? BotInput::Style::Idle : BotInput::Style::Follow;
    }
}

} // namespace kelvane
