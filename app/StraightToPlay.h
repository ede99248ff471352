#pragma once
#include "platform/objects/Component.h"

namespace kelvane {

// On the intro's first frame, loads the play scene: the run goes straight to the level chosen on the
// command line until the menus exist.
class StraightToPlay : public Cloneable<StraightToPlay> {
public:
    int playSceneIndex = 3;

    void Start() override;
};

} // namespace kelvane
