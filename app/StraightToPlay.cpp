#include "app/StraightToPlay.h"

#include "platform/objects/Runtime.h"
#include "progress/GPGManager.h"

namespace kelvane {

void StraightToPlay::Start()
{
    // As the intro does: the game services' sign-in starts with the run.
    GPGManager::instance()->SignInAtStart();
    runtime().scenes().LoadScene(playSceneIndex);
}

} // namespace kelvane
