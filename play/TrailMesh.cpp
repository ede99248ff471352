#include "play/TrailMesh.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Time.h"

#include <string>

namespace kelvane {

void TrailMesh::Awake()
{
    m_ribbon = TrailRibbon(settings);
    m_ribbon.SetEmitting(m_playing);
    m_renderer = gameObject().GetComponent<MeshRenderer>();
    if (m_renderer) {
        // Each trail changes its own mesh every frame: never the template's shared one.
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = m_ribbon.vertices();
        mesh->colors = m_ribbon.colors();
        mesh->uv = m_ribbon.uvs();
        mesh->triangles = m_ribbon.triangles();
        m_renderer->mesh = std::move(mesh);
        m_renderer->SetEnabled(false);
    }
}

void TrailMesh::OnEnable()
{
    const glm::vec3 p = transform().position();
    m_defaultZ = p.z;
    m_ribbon.Begin(p);
}

void TrailMesh::SetLifetime(float seconds)
{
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
    // One inverse for the whole ribbon, and only when there is one to build: the object's world-to-local
    // matrix, kept by its Transform.
    const Transform& t = transform();
    const auto toLocal = [&t](glm::vec3 world) { return glm::vec3(t.worldToLocalMatrix() * glm::vec4(world, 1.0f)); };
    Mesh* mesh = m_renderer && m_renderer->mesh ? m_renderer->mesh.get() : nullptr;
    if (mesh) {
        // Straight into the mesh: the same arrays as the ribbon's own, without copying them over.
        m_ribbon.Update(p, up, time().deltaTime(), toLocal, mesh->vertices, mesh->colors, mesh->uv);
    } else {
        m_ribbon.Update(p, up, time().deltaTime(), toLocal);
    }
    if (m_renderer) {
        const bool visible = m_ribbon.meshVisible();
        if (m_renderer->enabled() != visible) {
            m_renderer->SetEnabled(visible);
        }
        if (visible && mesh) {
            mesh->MarkChanged();
        }
    }
    if (m_ribbon.TakeFullWarning()) {
        Log::Warning("Unable to create new section because all sections are in use (" +
                     std::to_string(m_ribbon.activeCount()) + "). Please increase maxPoints.");
    }
}

} // namespace kelvane
