#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Sequence.h"

namespace kelvane {

// In every scene the loader can show: the busy indicator a synchronous load left running stops at the
// end of the new scene's first frame, so it is never left spinning over a scene that is ready.
class LoadingIndicatorStop : public Cloneable<LoadingIndicatorStop> {
public:
    void Start() override;

private:
    static Sequence StopAtFrameEnd();
};

} // namespace kelvane
