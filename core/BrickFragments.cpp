/*
 * Animates the pieces of a shattered brick and hands the object back to its pool. Awake gathers
 * pieces and renderers, Configure sets the materials, and Explode gives each piece a velocity and
 * a spin and starts the fade sequence. Update then integrates the motion each frame until that
 * sequence raises m_faded, which makes Update stop the pieces and return the object.
 */
#include "core/BrickFragments.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "foundation/PoolManager.h"
#include "platform/objects/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/objects/Time.h"
#include "platform/objects/Transform.h"

namespace kelvane {

namespace {
// Collects descendants at all depths, each parent before its own children.
void CollectPieces(Transform& parent, std::vector<Transform*>& out)
{
    for (Transform* child : parent.children()) {
        out.push_back(child);
        CollectPieces(*child, out);
    }
}
} // namespace

void BrickFragments::Awake()
{
    m_pieces.clear();
    CollectPieces(transform(), m_pieces);
    // Motions run parallel to m_pieces: index i in both is the same piece.
    m_motion.assign(m_pieces.size(), Motion{});
    m_renderers = gameObject().GetComponentsInChildren<MeshRenderer>(true);
    if (!m_renderers.empty()) {
        m_privateMaterial = m_renderers.front()->material();
    }
}

void BrickFragments::Show(const Material* material)
{
    for (MeshRenderer* renderer : m_renderers) {
        // The shared material belongs to the brick's colour; the private copy to this object.
        renderer->SetSharedMaterial(const_cast<Material*>(material));
    }
}

void BrickFragments::Configure(const Material& brickMaterial)
{
    m_sharedMaterial = &brickMaterial;
    m_privateMaterial = brickMaterial;
    // Only the private copy is made transparent, so fading leaves the brick's shared material
    // untouched.
    m_privateMaterial.transparent = true;
    m_fading = false;
    Show(m_sharedMaterial);
}

void BrickFragments::Explode(const glm::vec3& contactPoint, float push)
{
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const glm::vec3 piece = m_pieces[i]->position();
        glm::vec3 away = piece - contactPoint;
        const float distance = glm::length(away);
        // A piece practically at the contact point has no usable direction; a fixed one along
        // negative z avoids dividing by zero.
        away = distance > 1e-4f ? away / distance : glm::vec3(0.0f, 0.0f, -1.0f);
        m_motion[i].velocity = away * push * SPEED_PER_PUSH;
        // A push at the contact point, off the piece's centre, sets it tumbling.
        const glm::vec3 lever = contactPoint - piece;
        m_motion[i].spin = glm::cross(lever, away) * push * SPIN_PER_PUSH + glm::vec3(0.0f, 0.0f, 1.0f) * push * 15.0f;
    }
    m_flying = true;
    StartSequence(FadeOut());
}

void BrickFragments::Update()
{
    if (m_faded) {
        // Clears m_faded before pooling; left set, it would send the object back on the first
        // Update of its next use.
        Stop();
        PoolManager::instance()->ReturnInstance(gameObject());
        return;
    }
    if (!m_flying) {
        return;
    }
    const float dt = time().deltaTime();
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        Motion& motion = m_motion[i];
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // move.
        motion.velocity.y += GRAVITY * dt;
        Transform& piece = *m_pieces[i];
        piece.SetPosition(piece.position() + motion.velocity * dt);
        piece.Rotate(motion.spin * dt);
    }
}

void BrickFragments::Stop()
{
    m_flying = false;
    m_fading = false;
    m_faded = false;
    for (Motion& motion : m_motion) {
        motion = Motion{};
    }
}

Sequence BrickFragments::FadeOut()
{
    co_await Seconds(FADEOUT_START);
    m_fading = true;
    m_privateMaterial.color.a = 1.0f;
    Show(&m_privateMaterial);
    float elapsed = 0.0f;
    while (elapsed < FADEOUT_DURATION) {
        // Halfway, at 0.125 s, alpha is 0.575. The private material is edited in place, and the
        // renderers were already pointed at it by Show.
        m_privateMaterial.color.a = glm::mix(FADEOUT_ALPHA_START, FADEOUT_ALPHA_END, elapsed / FADEOUT_DURATION);
        co_await NextFrame();
        elapsed += time().deltaTime();
    }
    m_privateMaterial.color.a = FADEOUT_ALPHA_END;
    // Returned from Update, outside this sequence: going back to the pool disables its owner.
    m_faded = true;
}

} // namespace kelvane
