#include "core/InvisibleBricksPulse.h"

#include <algorithm>
#include <cmath>

#include "core/Brick.h"
#include "platform/render/Material.h"

namespace kelvane {

float InvisibleBricksPulse::AlphaAt(float t)
{
    // Ping-pong of t x SPEED between 0 and ALPHA_MAX.
    const float length = ALPHA_MAX;
    const float x = std::max(0.0f, t * SPEED);
    const float phase = std::fmod(x, 2.0f * length);
    return phase <= length ? phase : 2.0f * length - phase;
}

bool InvisibleBricksPulse::Show(const std::vector<Ref<Brick>>& bricks)
{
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
    return !m_materials.empty();
}

bool InvisibleBricksPulse::OnBrickLoseInvisibleState(const Brick& brick, const std::vector<Ref<Brick>>& bricks)
{
    Material* material = brick.GetAlphaBrickMaterialTemplate();
    auto it = std::find(m_materials.begin(), m_materials.end(), material);
    if (!material || it == m_materials.end()) {
        return false;
    }
    const bool stillUsed = std::any_of(bricks.begin(), bricks.end(), [&brick, material](const Ref<Brick>& ref) {
        const Brick* other = ref.get();
        return other && other != &brick && !other->IsBeingDestroyed() && other->isInvisible() &&
               other->HasAlphaMaterial() && other->GetAlphaBrickMaterialTemplate() == material;
    });
    if (stillUsed) {
        return false;
    }
    m_materials.erase(it);
    return true;
}

void InvisibleBricksPulse::ApplyAlpha(float alpha) const
{
    for (Material* material : m_materials) {
        material->color.a = alpha;
    }
}

} // namespace kelvane
