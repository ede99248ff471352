/*
 * Makes invisible bricks visible as a slow pulse: Show switches them to their alpha materials and
 * collects these, and one sequence writes the same alpha to the whole list every frame. Bricks
 * that are destroyed or turn visible take their material out of the list. Show and the removals
 * end in UpdateListState, which ties the shown flag and the running sequence to whether the list
 * has entries.
 */
#include "core/InvisibleBricksPulse.h"

#include <algorithm>
#include <cmath>

#include "core/Brick.h"
#include "core/GameManager.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"
#include "platform/render/Material.h"

namespace kelvane {

float InvisibleBricksPulse::AlphaAt(float t)
{
    // Ping-pong of t x SPEED between 0 and ALPHA_MAX.
    const float x = std::max(0.0f, t * SPEED);
    // One full cycle is 1.34 of x. At t = 1, x is 0.875, which is past 0.67, so the result is 1.34
    // - 0.875 = 0.465 on the way down.
    const float phase = std::fmod(x, 2.0f * ALPHA_MAX);
    return phase <= ALPHA_MAX ? phase : 2.0f * ALPHA_MAX - phase;
}

bool InvisibleBricksPulse::AnyInvisible(const std::vector<Ref<Brick>>& bricks)
{
    return std::any_of(bricks.begin(), bricks.end(), [](const Ref<Brick>& ref) {
        const Brick* b = ref.get();
        return b && !b->IsBeingDestroyed() && b->isInvisible();
    });
}

bool InvisibleBricksPulse::OnlyInvisibleLeft(const std::vector<Ref<Brick>>& bricks)
{
    return std::all_of(bricks.begin(), bricks.end(), [](const Ref<Brick>& ref) {
        const Brick* b = ref.get();
        return !b || b->IsBeingDestroyed() || !(b->isBreakable() || b->IsSwitch()) || b->isInvisible();
    });
}

void InvisibleBricksPulse::Show(GameManager& owner, const std::vector<Ref<Brick>>& bricks)
{
    if (m_shown || !AnyInvisible(bricks)) {
        return;
    }
    m_materials.clear();
    for (const Ref<Brick>& ref : bricks) {
        Brick* brick = ref.get();
        if (!brick || brick->IsBeingDestroyed() || !brick->isInvisible() || !brick->ChangeToAlphaMaterial()) {
            continue;
        }
        Material* material = brick->GetAlphaBrickMaterialTemplate();
        if (material && std::find(m_materials.begin(), m_materials.end(), material) == m_materials.end()) {
            m_materials.push_back(material);
        }
    }
    UpdateListState(owner);
}

void InvisibleBricksPulse::OnBrickLoseInvisibleState(GameManager& owner, const Brick& brick,
                                                     const std::vector<Ref<Brick>>& bricks)
{
    Material* material = brick.GetAlphaBrickMaterialTemplate();
    auto it = std::find(m_materials.begin(), m_materials.end(), material);
    if (!m_shown || !material || it == m_materials.end()) {
        return;
    }
    // The brick itself is left out because it may still be in the list and still report itself
    // invisible. Bricks that were not switched to an alpha material do not hold on to it either.
    const bool stillUsed = std::any_of(bricks.begin(), bricks.end(), [&brick, material](const Ref<Brick>& ref) {
        const Brick* other = ref.get();
        return other && other != &brick && !other->IsBeingDestroyed() && other->isInvisible() &&
               other->HasAlphaMaterial() && other->GetAlphaBrickMaterialTemplate() == material;
    });
    if (stillUsed) {
        return;
    }
    m_materials.erase(it);
    UpdateListState(owner);
}

void InvisibleBricksPulse::AfterBrickDestroyed(GameManager& owner, const Brick& brick,
                                               const std::vector<Ref<Brick>>& bricks)
{
    if (brick.HasAlphaMaterial()) {
        OnBrickLoseInvisibleState(owner, brick, bricks);
    }
    // The call above may just have emptied the list and cleared the flag. With no bricks left the
    // test is true too, but Show then finds nothing invisible and returns.
    if (!m_shown && OnlyInvisibleLeft(bricks)) {
        Show(owner, bricks);
    }
}

void InvisibleBricksPulse::UpdateListState(GameManager& owner)
{
    if (!m_materials.empty()) {
        // Removing one of several materials also comes through here while the pulse runs; without
        // this test a second sequence would start.
        if (!m_fade) {
            m_fade = owner.StartSequence(Pulse(owner.refAs<GameManager>()));
        }
        m_shown = true;
        return;
    }
    if (m_fade) {
        owner.StopSequence(m_fade);
        m_fade = {};
    }
    m_shown = false;
}

void InvisibleBricksPulse::ApplyAlpha(float alpha) const
{
    for (Material* material : m_materials) {
        material->color.a = alpha;
    }
}

// Every frame on game time: the listed materials' alpha goes 0 -> 0.67 -> 0 and so on, colour kept.
Sequence InvisibleBricksPulse::Pulse(Ref<GameManager> owner)
{
    float t = 0.0f; // seconds of game time since the bricks were shown
    // The manager is looked up again after every wait, so the loop ends by itself once it is gone.
    while (GameManager* manager = owner.get()) {
        manager->m_invisibleBricks.ApplyAlpha(AlphaAt(t));
        co_await NextFrame();
        t += Runtime::Current().time().deltaTime();
    }
}

} // namespace kelvane
