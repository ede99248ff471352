#include "app/StraightToPlay.h"

#include "platform/Runtime.h"

namespace kelvane {

void StraightToPlay::Start() { runtime().scenes().LoadScene(playSceneIndex); }

} // namespace kelvane
