#pragma once
#include "core/WallEdge.h"
#include "platform/objects/Component.h"

namespace kelvane {

// One of the invisible walls on the left, top and right of the play field.
class BoundaryWall : public Cloneable<BoundaryWall> {
public:
    static constexpr const char* TAG = "Boundary Wall";

    void SetEdge(WallEdge edge) { wallEdge = edge; }
    WallEdge GetEdge() const { return wallEdge; }

    WallEdge wallEdge = WallEdge::Left;
};

} // namespace kelvane
