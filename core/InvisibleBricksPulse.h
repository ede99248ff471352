#pragma once
#include <vector>

#include "platform/objects/Ref.h"
#include "platform/objects/Sequence.h"
#include "platform/objects/SequenceScheduler.h"

namespace kelvane {

class Brick;
class GameManager;
struct Material;

// The showing of invisible bricks in one level, owned by the game manager: the distinct see-through
// materials of the shown invisible bricks (bricks of one colour share one), whose alpha pulses together on
// game time while any live invisible brick still uses them.
class InvisibleBricksPulse {
public:
    static constexpr float ALPHA_MAX = 0.67f;
    static constexpr float SPEED = 0.875f; // alpha per second of game time

    // The pulse's alpha `t` seconds after it started: 0 up to ALPHA_MAX and back, and so on.
    static float AlphaAt(float t);
    // Some brick of `bricks` not being destroyed is invisible.
    static bool AnyInvisible(const std::vector<Ref<Brick>>& bricks);
    // Every brick left to destroy (breakable or a switch) is invisible; true also when none is left.
    static bool OnlyInvisibleLeft(const std::vector<Ref<Brick>>& bricks);

    // Shows the live invisible bricks of `bricks` in their see-through materials and starts the pulse;
    // nothing when they are shown already or there is none.
    void Show(GameManager& owner, const std::vector<Ref<Brick>>& bricks);
    // A shown brick became visible (or went): its material leaves the list unless another live invisible
    // brick still uses it; an empty list ends the pulse.
    void OnBrickLoseInvisibleState(GameManager& owner, const Brick& brick, const std::vector<Ref<Brick>>& bricks);
    // After a brick is destroyed (the level goes on): its own material is let go, then the bricks are
    // shown once only invisible ones are left to destroy.
    void AfterBrickDestroyed(GameManager& owner, const Brick& brick, const std::vector<Ref<Brick>>& bricks);

    bool isShown() const { return m_shown; }
    const std::vector<Material*>& materials() const { return m_materials; }

private:
    void UpdateListState(GameManager& owner);
    void ApplyAlpha(float alpha) const;
    static Sequence Pulse(Ref<GameManager> owner);

    std::vector<Material*> m_materials;
    bool m_shown = false;
    SequenceHandle m_fade;
};

} // namespace kelvane
