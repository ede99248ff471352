/*
 * Turns a swing state into a visible pointer and line rotating about the z axis. Show, Reset and
 * Update change m_swing, then ApplyPose copies its angle, length and texture scroll to the
 * transform, pointer and line.
 */
#include "play/Aimer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/objects/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"

namespace kelvane {

void Aimer::RemapReferences(const CloneMap& map) { pointer = map.Map(pointer); }

void Aimer::Awake()
{
    m_swing = AimerSwing(settings);
    m_line = gameObject().GetComponent<LineRenderer>();
    // Tile length follows the width by the x/y ratio: width 0.5 at 4:2 gives 1. A y of 0 would
    // divide by zero.
    if (m_line && textureAspectRatio.y > 0.0f) {
        m_line->textureTileLength = m_line->endWidth * textureAspectRatio.x / textureAspectRatio.y;
    }
    if (!pointer && transform().childCount() > 0) {
        pointer = transform().GetChild(0);
    }
    m_isAwake = true;
}

bool Aimer::IsVisible() const { return gameObject().activeSelf() && gameObject().activeInHierarchy(); }

void Aimer::Show(const Aimer* activeAimer)
{
    gameObject().SetActive(true);
    // Must come before either reset, since both read the world x.
    transform().SetLocalPosition(glm::vec3(0.0f));
    if (!activeAimer || activeAimer == this || !activeAimer->IsVisible()) {
        Reset(true);
        return;
    }
    // With another aimer visible, no animation plays and its swing is taken over.
    m_swing.Reset(transform().position().x, false, random());
    m_swing.CopyFrom(activeAimer->m_swing);
    ApplyPose();
}

void Aimer::Reset(bool playAnimation)
{
    m_swing.Reset(transform().position().x, playAnimation, random());
    ApplyPose();
}

void Aimer::Hide()
{
    if (!m_isAwake) {
        return;
    }
    StopAllSequences();
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    gameObject().SetActive(false);
}

void Aimer::Update()
{
    if (time().timeScale() == 0.0f) {
        return;
    }
    m_swing.Update(time().deltaTime());
    ApplyPose();
}

void Aimer::ApplyPose()
{
    transform().SetRotation(glm::angleAxis(glm::radians(m_swing.angle()), glm::vec3(0.0f, 0.0f, 1.0f)));
    const float length = m_swing.length();
    if (pointer) {
        pointer->SetLocalPosition({0.0f, length, 0.0f});
        pointer->gameObject().SetActive(length > lineStart);
    }
    if (m_line) {
        m_line->SetPosition(0, {0.0f, length, 0.0f});
        // Capped at the tip, so a short line shrinks to a point instead of reversing: lineStart 1
        // with length 0.4 puts both ends at 0.4.
        m_line->SetPosition(1, {0.0f, std::min(lineStart, length), 0.0f});
        m_line->SetTextureOffset(m_swing.scrollOffset());
    }
}

} // namespace kelvane
