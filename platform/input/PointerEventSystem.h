#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/Ref.h"
#include "platform/objects/System.h"

namespace kelvane {

class BoxCollider2D;
class GameObject;
class Input;
class Runtime;

// The live 2D colliders and raycasters of a run (kept by their OnEnable / OnDisable).
struct PointerTargets {
    std::vector<BoxCollider2D*> colliders;
    std::vector<PointerRaycaster2D*> raycasters;
    static PointerTargets& Of(Runtime& run);
};

// Turns the frame's pointers (the mouse, or each touch) into enter, exit, down, up and click calls
// on the topmost collider's handlers. Runs in BeginFrame, after the input system (add it after).
//
// Which raycasters take part is a choice the UI makes: by default every enabled raycaster on an
// active camera, the hit of the highest camera depth winning; SetRaycasterFilter narrows it.
class PointerEventSystem : public System {
public:
    static constexpr int MAX_POINTERS = 11; // ten touches and the mouse

    explicit PointerEventSystem(Runtime& run) : m_run(run) {}

    // Raycasters the filter rejects are skipped (null filter: all of them).
    void SetRaycasterFilter(std::function<bool(const PointerRaycaster2D&)> filter) { m_filter = std::move(filter); }
    // Every hit at a screen point over the raycasters taking part, topmost first.
    void RaycastAll(glm::vec2 screen, std::vector<PointerRaycaster2D::Result>& results) const;
    // The object under the pointer last frame (null for none).
    GameObject* hovered(int pointerId) const;

    void BeginFrame() override;
    // Processes the pointers of `input` now (BeginFrame calls it after input is polled).
    void Process(const Input& input);

private:
    struct PointerState {
        bool used = false;
        int id = 0;
        Ref<GameObject> hovered;
        Ref<GameObject> pressed;
    };
    PointerState& State(int id);
    void Handle(PointerState& state, glm::vec2 position, bool pressedNow, bool releasedNow, bool leaves);

    Runtime& m_run;
    std::function<bool(const PointerRaycaster2D&)> m_filter;
    std::array<PointerState, MAX_POINTERS> m_pointers{};
    mutable std::vector<PointerRaycaster2D::Result> m_hits;
};

} // namespace kelvane
