#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

class GameObject;
class PointerRaycaster2D;

struct PointerEventData {
    int pointerId = 0;            // the touch's fingerId; -1 for the mouse
    glm::vec2 position{0.0f};     // screen pixels from the bottom-left
    glm::vec3 worldPosition{0.0f};
    GameObject* target = nullptr; // the object whose handler is called
    PointerRaycaster2D* raycaster = nullptr;
};

// Implemented by components (alongside Component) that react to the pointer on their object's
// BoxCollider2D. The pointer event system calls them at the start of the frame, after input is read.
// An object without a handler passes the event to the nearest parent that has one.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& /*data*/) {}
    virtual void OnPointerExit(const PointerEventData& /*data*/) {}
    virtual void OnPointerDown(const PointerEventData& /*data*/) {}
    virtual void OnPointerUp(const PointerEventData& /*data*/) {}
    // Down and up on the same object.
    virtual void OnPointerClick(const PointerEventData& /*data*/) {}
};

} // namespace kelvane
