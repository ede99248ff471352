#include "app/StraightToPlay.h"

#include "platform/objects/Runtime.h"

namespace kelvane {

void StraightToPlay::Start() { runtime().scenes().LoadScene(playSceneIndex); }

} // namespace kelvane
