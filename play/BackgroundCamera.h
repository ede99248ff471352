#pragma once
#include "platform/objects/Component.h"

namespace kelvane {

// The camera of the level's background: it draws only the "Background" layer, in perspective, before
// the main camera, and frames at the play plane (z = 0) exactly what the orthographic main camera shows.
// Layers farther back scroll and shift less, and the 3D star layers fly at the player. It clears the
// screen, so the main camera, once this camera wakes, only clears depth and leaves the layer to it.
class BackgroundCamera : public Cloneable<BackgroundCamera> {
public:
    static constexpr const char* LAYER = "Background";

    void Awake() override;
};

} // namespace kelvane
