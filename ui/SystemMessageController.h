#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class Camera;
class PointerRaycaster2D;
class SystemMessage;

// The open system messages of a scene as a stack: the last opened is the active one and the only one
// shown (covered messages are hidden, not closed). While any is open the pointer reaches only the
// messages' layer: every raycaster's event mask is saved when the stack goes from empty to one and put
// back when it empties again, whatever order the messages close in. The messages are drawn by a camera of
// their own, above every other.
class SystemMessageController : public Singleton<SystemMessageController> {
public:
    bool IsActive() const { return !m_systemMessages.empty(); }
    void OnOpen(SystemMessage& message);
    void OnClose(SystemMessage& message);
    SystemMessage* GetActiveSystemMessage() const;
    int GetOpenMessagesCount() const { return static_cast<int>(m_systemMessages.size()); }
    // The back key (pressedBackKey) closes the active message only when the player may close it.
    void CloseActiveMessage(bool pressedBackKey);

    void OnDestroy() override;

private:
    void ShowOnlyTheTop();
    void CapturePointer();
    void ReleasePointer();
    void EnsureCamera();

    std::vector<Ref<SystemMessage>> m_systemMessages; // opening order
    std::vector<std::pair<Ref<PointerRaycaster2D>, std::uint32_t>> m_savedMasks;
    Ref<Camera> m_camera;
};

} // namespace kelvane
