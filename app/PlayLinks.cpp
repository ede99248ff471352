#include "app/PlayLinks.h"

#include <memory>

#include "core/LevelLayoutService.h"
#include "foundation/ServiceSlot.h"
#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "ui/ScreenController.h"

namespace kelvane {

void PlayLinks::SceneFlow::LoadDefaultScene() { Runtime::Current().Quit(); }

void PlayLinks::SceneFlow::ReloadCurrentScene()
{
    Runtime& run = Runtime::Current();
    run.scenes().LoadScene(run.scenes().activeSceneIndex());
}

LevelLayoutLinks::ScreenMeasures PlayLinks::Screen::Measures() const
{
    LevelLayoutLinks::ScreenMeasures measures;
    const ScreenController& screen = *ScreenController::instance();
    measures.width = screen.GetScreenWidth();
    measures.height = screen.GetScreenHeight();
    measures.xMin = screen.GetScreenBoundaryXMin();
    measures.xMax = screen.GetScreenBoundaryXMax();
    measures.yMin = screen.GetScreenBoundaryYMin();
    measures.yMax = screen.GetScreenBoundaryYMax();
    measures.designAspect = screen.aspectRatio();
    const Camera* camera = Camera::main();
    measures.cameraAspect = camera ? camera->aspect() : measures.designAspect;
    return measures;
}

void PlayLinks::Plug()
{
    ServiceSlot<GameManagerLinks::SceneFlow>::Set(std::make_shared<SceneFlow>());
    ServiceSlot<LevelLayoutLinks::Screen>::Set(std::make_shared<Screen>());
    LevelLayoutService::Plug();
}

} // namespace kelvane
