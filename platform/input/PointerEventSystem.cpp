/*
 * Turns the frame's fingers and mouse into enter, exit, down, up and click calls on the
 * PointerHandler components under them. Process feeds each pointer to Handle, which raycasts,
 * finds the object that handles the front hit and compares it with what the pointer hovered and
 * pressed before. That memory is kept per pointer id in m_pointers, so Input must have taken in
 * the frame's events before this runs.
 */
#include "platform/input/PointerEventSystem.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/PointerHandler.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

// Finger ids start at 0, so the mouse can't share a finger's state.
constexpr int MOUSE_POINTER_ID = -1;

// A disabled handler still makes its object the target; Send is what skips it.
bool HasHandler(const GameObject& object)
{
    for (const auto& c : object.components()) {
        if (!c->isDestroyed() && dynamic_cast<PointerHandler*>(c.get())) {
            return true;
        }
    }
    return false;
}

// Climbs from the hit object through its parents, so a hit on a plain child reaches the handler
// above it. Null when none has one.
GameObject* HandlerObject(GameObject* hit)
{
    for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (HasHandler(*o)) {
            return o;
        }
    }
    return nullptr;
}

// `data` is a copy, so setting its target doesn't affect the caller's later sends. A null target
// is simply ignored, which lets Handle skip that check.
template <class F>
void Send(GameObject* target, PointerEventData data, F&& call)
{
    if (!target) {
        return;
    }
    data.target = target;
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<PointerHandler*>(c)) {
            call(*handler, data);
        }
    }
}

} // namespace

PointerTargets& PointerTargets::Of(Runtime& run) { return run.Extension<PointerTargets>(); }

void PointerEventSystem::RaycastAll(glm::vec2 screen, std::vector<PointerRaycaster2D::Result>& results) const
{
    for (PointerRaycaster2D* raycaster : PointerTargets::Of(m_run).raycasters) {
        if (!m_filter || m_filter(*raycaster)) {
            raycaster->Raycast(screen, results);
        }
    }
    // Sorted across all raycasters together, because Handle takes only the front result.
    std::sort(results.begin(), results.end(), PointerRaycaster2D::Above);
}

GameObject* PointerEventSystem::hovered(int pointerId) const
{
    for (const PointerState& s : m_pointers) {
        if (s.used && s.id == pointerId) {
            return s.hovered.get();
        }
    }
    return nullptr;
}

// Returns the state already kept for this id, or claims a free one and resets it.
PointerEventSystem::PointerState& PointerEventSystem::State(int id)
{
    for (PointerState& s : m_pointers) {
        if (s.used && s.id == id) {
            return s;
        }
    }
    for (PointerState& s : m_pointers) {
        if (!s.used) {
            s = PointerState{};
            s.used = true;
            s.id = id;
            return s;
        }
    }
    return m_pointers.back();
}

void PointerEventSystem::BeginFrame() { Process(Input::Of(m_run)); }

void PointerEventSystem::Process(const Input& input)
{
    // Asks for fingers rather than touches: the mouse's own touch is left out here and handled
    // once, below.
    if (input.fingerCount() > 0) {
        for (int i = 0; i < input.touchCount(); ++i) {
            const Touch t = input.GetTouch(i);
            const bool ends = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            Handle(State(t.fingerId), t.position, t.phase == TouchPhase::Began, ends, ends);
        }
    }
    if (input.mousePresent()) {
        // The mouse never leaves on release, as it goes on hovering.
        Handle(State(MOUSE_POINTER_ID), input.mousePosition(), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0),
               false);
    }
}

void PointerEventSystem::Handle(PointerState& state, glm::vec2 position, bool pressedNow, bool releasedNow, bool leaves)
{
    m_hits.clear();
    RaycastAll(position, m_hits);
    PointerEventData data;
    data.pointerId = state.id;
    data.position = position;
    GameObject* target = nullptr;
    if (!m_hits.empty()) {
        data.worldPosition = m_hits.front().worldPosition;
        data.raycaster = m_hits.front().raycaster;
        // Only the front hit counts; if neither it nor a parent has a handler, objects behind it
        // aren't tried.
        target = HandlerObject(m_hits.front().object);
    }
    GameObject* hovered = state.hovered.get();
    // The old object hears its exit before the new one its enter. Moving onto empty space sends
    // just the exit.
    if (target != hovered) {
        Send(hovered, data, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerExit(d); });
        Send(target, data, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerEnter(d); });
        state.hovered = target ? target->ref() : Ref<GameObject>();
    }
    // Press comes before release, so a mouse click that starts and ends in one frame still gives
    // down, up and click.
    if (pressedNow && target) {
        Send(target, data, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerDown(d); });
        state.pressed = target->ref();
    }
    if (releasedNow) {
        GameObject* pressed = state.pressed.get();
        Send(pressed, data, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
        // Up goes to the pressed object wherever the pointer is now, but a click needs the same
        // target: pressing A and releasing over B gives A an up and no click.
        if (pressed && pressed == target) {
            Send(pressed, data, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerClick(d); });
        }
        state.pressed = Ref<GameObject>();
    }
    // A lifted finger exits after its up and click, then frees its state for the next finger.
    if (leaves) {
        Send(state.hovered.get(), data, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerExit(d); });
        state = PointerState{};
    }
}

} // namespace kelvane
