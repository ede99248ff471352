/*
 * Counts the run, then leads to the next scene either at once or after the logo's timed shine.
 * Awake handles the sign-in and the run count, so both happen whichever path Start takes.
 */
#include "ui/LogoIntro.h"

#include <glm/vec3.hpp>

#include "foundation/ScreenController.h"
#include "foundation/SceneLoader.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Transform.h"
#include "progress/GPGManager.h"
#include "progress/SettingsManager.h"
#include "ui/AnimationTools.h"

namespace kelvane {

void LogoIntro::Awake()
{
    GPGManager::instance()->SignInAtStart();
    SettingsManager& settings = *SettingsManager::instance();
    settings.SetTimesRun(settings.timesRun() + 1);
}

void LogoIntro::Start()
{
    ScreenController::instance();
    if (straightToScene) {
        // The run's first load happens here, without the loader's waits.
        SceneLoader::state().firstTimeLoading = false;
        runtime().scenes().LoadScene(SceneLoader::SceneBuildIndex());
        // The return keeps the intro sequence from starting a second load.
        return;
    }
    StartSequence(IntroSequence());
}

Sequence LogoIntro::IntroSequence()
{
    // With a shine the waits add up to 1 + 1 + 1 = 3 seconds before loading begins; without one
    // the middle second drops out.
    co_await Seconds(LOGO_TIME_BEFORE_SHINE);
    if (GameObject* object = shine.get()) {
        object->SetActive(true);
        co_await AnimationTools::ScaleTransform(SHINE_ANIMATION_DURATION, object->transform(), glm::vec3(0.0f),
                                                glm::vec3(1.0f));
    }
    co_await Seconds(LOGO_TIME_AFTER_SHINE);
    co_await SceneLoader::LoadSceneEvent(true);
}

void LogoIntro::RemapReferences(const CloneMap& map) { shine = map.Map(shine); }

} // namespace kelvane
