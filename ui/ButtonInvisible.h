#pragma once
#include <functional>

#include "platform/objects/Component.h"
#include "platform/input/PointerHandler.h"

namespace kelvane {

// A tap target without looks (a full-screen "tap to continue"): it acts as soon as the pointer goes
// down on its collider, not on the click, with the click sound and pulse of a button.
class ButtonInvisible : public Cloneable<ButtonInvisible>, public PointerHandler {
public:
    using OnClickCallback = std::function<void()>;

    void SetOnClickCallback(OnClickCallback callback) { m_onClickCallback = std::move(callback); }
    void OnPointerDown(const PointerEventData& data) override;

private:
    OnClickCallback m_onClickCallback;
};

} // namespace kelvane
