/*
 * Draws the service's busy spinner as a ring of sprites. Each LateUpdate reads the current spinner
 * state, creates spokes if there are too few, then places, turns and fades those in use and
 * deactivates the rest. The service holds the animation state; this component keeps only its
 * spokes and whether it is shown.
 */
#include "ui/BusySpinnerView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/services/DeviceServices.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "foundation/ScreenController.h"

namespace kelvane {

BusySpinnerView& BusySpinnerView::Build(Scene& scene)
{
    GameObject& object = scene.CreateObject("BusySpinner");
    const int ui = scene.runtime().tagsAndLayers().FindLayer("UI");
    // FindLayer's negative result means there is no such layer; the object then goes on layer 0.
    object.SetLayer(ui < 0 ? 0 : ui);
    object.transform().SetPosition({0.0f, 0.0f, DEPTH});
    return object.AddComponent<BusySpinnerView>();
}

// The list only grows. Surplus spokes stay for later use, and a destroyed one keeps its slot and
// is not replaced.
void BusySpinnerView::EnsureSpokes(int count)
{
    while (static_cast<int>(m_spokes.size()) < count) {
        GameObject& spoke = gameObject().scene()->CreateObject("Spoke", &transform());
        spoke.SetLayer(gameObject().layer());
        SpriteRenderer& sprite = spoke.AddComponent<SpriteRenderer>();
        sprite.sprite = Sprite::Shape("RoundedRect", {SPOKE_WIDTH, SPOKE_LENGTH});
        sprite.SetSortingLayerName("UI");
        m_spokes.push_back(sprite.refAs<SpriteRenderer>());
    }
}

void BusySpinnerView::LateUpdate()
{
    const BusyIndicator::Spinner spinner = runtime().services().busyIndicator().CurrentSpinner();
    m_shown = spinner.visible && spinner.opacity > 0.0f && spinner.spokes > 0;
    // A hidden spinner asks for no spokes, and the loop below then deactivates those that exist.
    EnsureSpokes(m_shown ? spinner.spokes : 0);

    // The spinner's radius: its share of the shorter side of the visible play plane.
    const ScreenController* screen = ScreenController::IsInstanced() ? ScreenController::instance() : nullptr;
    const float shorter = screen ? std::min(screen->GetScreenWidth(), screen->GetScreenHeight()) : 9.0f;
    // Half, because size gives the diameter: size 0.2 on a shorter side of 9 gives a radius of
    // 0.9.
    const float radius = 0.5f * spinner.size * (shorter > 0.0f ? shorter : 9.0f);
    for (int i = 0; i < static_cast<int>(m_spokes.size()); ++i) {
        SpriteRenderer* sprite = m_spokes[static_cast<std::size_t>(i)].get();
        if (!sprite) {
            continue;
        }
        const bool used = m_shown && i < spinner.spokes;
        sprite->gameObject().SetActive(used);
        if (!used) {
            continue;
        }
        // Spoke 0 leads; the ones behind it fade towards TRAIL_ALPHA. Angles run clockwise from up.
        const float step = glm::two_pi<float>() / static_cast<float>(spinner.spokes);
        const float angle = spinner.angleRadians - step * static_cast<float>(i);
        Transform& t = sprite->transform();
        // Sine for x and cosine for y make angle 0 point up and grow clockwise. The spoke is
        // scaled by the radius, so moving its centre in by half its length puts the outer end on
        // the circle.
        t.SetLocalPosition({std::sin(angle) * radius * (1.0f - SPOKE_LENGTH * 0.5f),
                            std::cos(angle) * radius * (1.0f - SPOKE_LENGTH * 0.5f), 0.0f});
        t.SetLocalEulerAngles({0.0f, 0.0f, -glm::degrees(angle)});
        t.SetLocalScale(glm::vec3(radius));
        // With 8 spokes, spoke 4 is halfway to TRAIL_ALPHA; the last one stops just short of it.
        const float fade = 1.0f - (1.0f - TRAIL_ALPHA) * static_cast<float>(i) / static_cast<float>(spinner.spokes);
        sprite->color = {1.0f, 1.0f, 1.0f, fade * spinner.opacity};
    }
}

// Sends each spoke reference through the clone map, so that a copied spinner drives its own
// spokes.
void BusySpinnerView::RemapReferences(const CloneMap& map)
{
    for (Ref<SpriteRenderer>& spoke : m_spokes) {
        spoke = map.Map(spoke);
    }
}

} // namespace kelvane
