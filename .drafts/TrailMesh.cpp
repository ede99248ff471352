/*
 * Lets a ribbon follow its object: Awake creates it from the settings, OnEnable begins it at the
 * current position, and each late update feeds it the new position, an up direction and the frame
 * time.
 */
#include "play/TrailMesh.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

#include <string>

namespace kelvane {

void TrailMesh::Awake()
{
    m_ribbon = TrailRibbon(settings);
    // The new ribbon has to be told the play state, which may have been set before Awake.
    m_ribbon.SetEmitting(m_playing);
}

void TrailMesh::OnEnable()
{
    const glm::vec3 p = transform().position();
    // Taken anew at each enable; freezePositionZ holds the trail at this depth.
    m_defaultZ = p.z;
    m_ribbon.Begin(p);
}

void TrailMesh::SetLifetime(float seconds)
{
    // Both places are written so that the settings and the running ribbon agree.
    settings.lifetime = seconds;
    m_ribbon.SetLifetime(seconds);
}

void TrailMesh::LateUpdate()
{
    glm::vec3 p = transform().position();
    if (freezePositionZ) {
        p.z = m_defaultZ;
    }
    const glm::vec3 up = alwaysUp ? glm::vec3(0.0f, 1.0f, 0.0f) : transform().up();
    const Transform& t = transform();
    m_ribbon.Update(p, up, time().deltaTime(), [&t](glm::vec3 world) { return t.InverseTransformPoint(world); });
    if (m_ribbon.TakeFullWarning()) {
        Log::Warning("Unable to create new section because all sections are in use (" +
                     std::to_string(m_ribbon.activeCount()) + "). Please increase maxPoints.");
    }
}

} // namespace kelvane
