#pragma once
#include "foundation/ServiceSlot.h"

namespace kelvane {

// What the paddle tells the power-up timers: the magnet's count of catches left. Plugged into
// ServiceSlot<PaddleServices> by the power-up controller; the base does nothing.
class PaddleServices {
public:
    virtual ~PaddleServices() = default;
    // The magnet caught a moving ball; `usesLeft` catches remain.
    virtual void OnMagnetCatch(int /*usesLeft*/) {}

    static PaddleServices& Get() { return ServiceSlot<PaddleServices>::Get(); }
};

} // namespace kelvane
