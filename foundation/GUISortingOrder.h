#pragma once
#include <vector>

#include "platform/objects/Component.h"

namespace kelvane {

class Renderer;

// Sets the sorting order of its object's renderer (or of every renderer below it) once, when created,
// then removes itself.
class GUISortingOrder : public Cloneable<GUISortingOrder> {
public:
    int sortingOrder = 0;
    bool includeChildren = false;

    static void SetSortingOrder(const std::vector<Renderer*>& renderers, int order);
    static void SetSortingOrder(Renderer* renderer, int order);

    void Awake() override;
};

} // namespace kelvane
