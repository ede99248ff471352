#pragma once
#include "platform/objects/Component.h"

namespace kelvane {

// Gives every renderer below its object (inactive ones included) one sorting order once, when
// created, then removes itself.
class GUIOrderInLayer : public Cloneable<GUIOrderInLayer> {
public:
    int orderInLayer = 0;

    void Awake() override;
};

} // namespace kelvane
