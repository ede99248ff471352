#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class Scene;
class SpriteRenderer;

// Draws the platform's busy indicator over the game: a ring of spokes in the middle of the screen,
// brightest at the leading spoke, following the indicator's size, turn and fade each frame. It sits on
// the "UI" layer, which the top camera draws above everything else of the level.
class BusySpinnerView : public Cloneable<BusySpinnerView> {
public:
    static constexpr float DEPTH = -1.0f;        // world units in front of the play plane
    static constexpr float SPOKE_LENGTH = 0.42f; // of the spinner's radius
    static constexpr float SPOKE_WIDTH = 0.16f;  // of the spinner's radius
    static constexpr float TRAIL_ALPHA = 0.15f;  // the spoke just behind the leading one is faintest

    // Makes the spinner object (hidden) under `scene`'s root.
    static BusySpinnerView& Build(Scene& scene);

    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

    bool shown() const { return m_shown; }

private:
    void EnsureSpokes(int count);

    std::vector<Ref<SpriteRenderer>> m_spokes;
    bool m_shown = false;
};

} // namespace kelvane
