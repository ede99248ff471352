#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"

namespace kelvane {

class Renderer;

// Puts every renderer below its object (inactive ones included) on one sorting layer once, when
// created, then removes itself.
class GUISortingLayer : public Cloneable<GUISortingLayer> {
public:
    static inline const std::string defaultLayerName = "Default";

    std::string sortingLayerName = defaultLayerName;

    // An unknown name (other than "Default") is logged and changes nothing.
    static void SetSortingLayers(const std::vector<Renderer*>& renderers, const std::string& sortingLayerName);

    void Awake() override;
};

} // namespace kelvane
