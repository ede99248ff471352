#pragma once

namespace kelvane {

// An engine service that takes part in the frame (input, physics, rendering, audio). Runtime calls the
// hooks of every added system, in the order the systems were added.
class System {
public:
    virtual ~System() = default;
    // Step 1 of the frame: poll devices; input read here is latched for the next fixed step.
    virtual void BeginFrame() {}
    // Step 2, once per fixed step after every FixedUpdate: step the world, then deliver its events.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // Step 5: draw the frame (the run skips it when headless).
    virtual void Render() {}
    // Step 6, after end-of-frame sequences and before deferred destruction.
    virtual void EndFrame() {}
};

} // namespace kelvane
