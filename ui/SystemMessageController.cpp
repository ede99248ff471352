/*
 * Keeps the stack of open messages and makes the display and the pointer follow it. Messages
 * report here from their own Open and Close; each change updates the list and then switches the
 * objects so that the last one shows. The pointer masks are saved on the first opening and
 * restored once the list is empty, and the camera is made on the first opening and kept for later
 * ones.
 */
#include "ui/SystemMessageController.h"

#include <algorithm>

#include "foundation/CameraTools.h"
#include "platform/input/PointerRaycaster2D.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/objects/TagsAndLayers.h"
#include "platform/render/Camera.h"
#include "ui/SystemMessage.h"

namespace kelvane {

void SystemMessageController::OnOpen(SystemMessage& message)
{
    const auto found = std::find_if(m_systemMessages.begin(), m_systemMessages.end(),
                                    [&message](const Ref<SystemMessage>& open) { return open.get() == &message; });
    if (found != m_systemMessages.end()) {
        Log::Error("[SystemMessageController.OnOpen] SystemMessage already in list.");
        return;
    }
    EnsureCamera();
    // Tested before the push, so it holds for the first message alone. Capturing again with a
    // message already open would save the narrowed masks over the original ones, and the pointer
    // could not be given back.
    if (m_systemMessages.empty()) {
        CapturePointer();
    }
    m_systemMessages.push_back(message.refAs<SystemMessage>());
    ShowOnlyTheTop();
}

// The message is found by identity, so it may close from any place. With A under B, closing A
// leaves B shown, while closing B brings A back.
void SystemMessageController::OnClose(SystemMessage& message)
{
    const auto found = std::find_if(m_systemMessages.begin(), m_systemMessages.end(),
                                    [&message](const Ref<SystemMessage>& open) { return open.get() == &message; });
    if (found == m_systemMessages.end()) {
        Log::Error("[SystemMessageController.OnClose] SystemMessage not found in list.");
    } else {
        m_systemMessages.erase(found);
    }
    // Messages destroyed without closing leave no trace in the stack.
    m_systemMessages.erase(std::remove_if(m_systemMessages.begin(), m_systemMessages.end(),
                                          [](const Ref<SystemMessage>& open) { return !open; }),
                           m_systemMessages.end());
    if (m_systemMessages.empty()) {
        ReleasePointer();
    }
    ShowOnlyTheTop();
}

// Null when nothing is open, and also when the top message was destroyed without closing and has
// not been cleared out yet, so callers must check.
SystemMessage* SystemMessageController::GetActiveSystemMessage() const
{
    return m_systemMessages.empty() ? nullptr : m_systemMessages.back().get();
}

// A call from code (pressedBackKey false) closes the top message even when it has no close button,
// as a loading message needs.
void SystemMessageController::CloseActiveMessage(bool pressedBackKey)
{
    SystemMessage* active = GetActiveSystemMessage();
    if (!active || (pressedBackKey && !active->CanBeClosedByUser())) {
        return;
    }
    if (pressedBackKey) {
        active->CloseByPlayer();
    } else {
        active->Close();
    }
}

void SystemMessageController::ShowOnlyTheTop()
{
    for (std::size_t i = 0; i < m_systemMessages.size(); ++i) {
        if (SystemMessage* message = m_systemMessages[i].get()) {
            message->gameObject().SetActive(i + 1 == m_systemMessages.size());
        }
    }
}

void SystemMessageController::CapturePointer()
{
    m_savedMasks.clear();
    const int layer = runtime().tagsAndLayers().FindLayer(SystemMessage::LAYER);
    // Without the layer there is nothing to narrow the pointer to, so the masks stay as they are
    // and nothing is saved for the release.
    if (layer < 0) {
        return;
    }
    for (PointerRaycaster2D* raycaster : FindLiveObjectsOfType<PointerRaycaster2D>()) {
        m_savedMasks.emplace_back(raycaster->refAs<PointerRaycaster2D>(), raycaster->eventMask);
        CameraTools::SetActiveRaycastEventLayer(*raycaster, layer);
    }
}

void SystemMessageController::ReleasePointer()
{
    for (const auto& [raycaster, mask] : m_savedMasks) {
        // A raycaster destroyed while the messages were open is skipped.
        if (PointerRaycaster2D* r = raycaster.get()) {
            r->eventMask = mask;
        }
    }
    m_savedMasks.clear();
}

// Does nothing while the camera lives; if it has been destroyed, the Ref is empty and the next
// opening makes a new one.
void SystemMessageController::EnsureCamera()
{
    if (m_camera) {
        return;
    }
    const int layer = runtime().tagsAndLayers().FindLayer(SystemMessage::LAYER);
    Scene& scene = *gameObject().scene();
    GameObject& object = scene.CreateObject("SystemMessageCamera");
    object.transform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = true;
    const Camera* main = Camera::main();
    // Taking the main camera's size draws messages at the same scale as the scene. The size is
    // read once, when the camera is made.
    camera.orthographicSize = main && main->orthographic ? main->orthographicSize : 8.0f;
    camera.depth = 40.0f;
    // Clearing depth alone keeps the picture of the cameras drawn before, so the scene stays
    // visible behind the shade.
    camera.clearFlags = Camera::ClearFlags::Depth;
    camera.cullingMask = layer >= 0 ? 1u << static_cast<unsigned>(layer) : 0u;
    PointerRaycaster2D& raycaster = object.AddComponent<PointerRaycaster2D>();
    raycaster.eventMask = camera.cullingMask;
    // The messages' layer is this camera's alone.
    for (Camera* other : FindLiveObjectsOfType<Camera>()) {
        if (other != &camera) {
            // Clears one bit in the other cameras, so the messages are not drawn twice. If the
            // layer is missing the mask is 0, its complement is all ones and the others keep
            // theirs.
            other->cullingMask &= ~camera.cullingMask;
        }
    }
    m_camera = camera.refAs<Camera>();
}

// Raycasters that outlive the controller would otherwise stay limited to the messages' layer.
void SystemMessageController::OnDestroy() { ReleasePointer(); }

} // namespace kelvane
