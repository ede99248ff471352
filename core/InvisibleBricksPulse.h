#pragma once
#include <vector>

#include "platform/objects/Ref.h"

namespace kelvane {

class Brick;
struct Material;

// The game manager's showing of invisible bricks: the distinct see-through materials of the shown
// invisible bricks (bricks of one colour share one), whose alpha pulses together while any brick still
// uses them. The game manager runs the pulse on game time and asks this list what to do.
class InvisibleBricksPulse {
public:
    static constexpr float ALPHA_MAX = 0.67f;
    static constexpr float SPEED = 0.875f; // alpha per second of game time

    // The pulse's alpha `t` seconds after it started: 0 up to ALPHA_MAX and back, and so on.
    static float AlphaAt(float t);

    // Asks every live invisible brick of `bricks` to show its see-through material and lists the
    // materials of those that did; true when the list is not empty (the bricks are shown).
    bool Show(const std::vector<Ref<Brick>>& bricks);
    // A shown brick became visible (or went): its material leaves the list unless another live invisible
    // brick still uses it. True when the list changed.
    bool OnBrickLoseInvisibleState(const Brick& brick, const std::vector<Ref<Brick>>& bricks);
    // Every listed material gets this alpha (colour kept).
    void ApplyAlpha(float alpha) const;
    bool empty() const { return m_materials.empty(); }
    const std::vector<Material*>& materials() const { return m_materials; }

private:
    std::vector<Material*> m_materials;
};

} // namespace kelvane
