#pragma once
#include <optional>
#include <vector>

namespace kelvane {

// What the brick grid layout reads of a level: its size, its grid convention and how it gives way on
// narrow screens. Filled from the level record by the game manager; tests fill it by hand.
struct BrickGridRules {
    enum class VerticalAlign : int { Top = 0, Middle = 1, Bottom = 2 };
    enum class DynamicColumns : int { None = 0, Center = 1, Sides = 2, Left = 3, Right = 4 };
    enum class DynamicColumnsRestriction : int { None = 0, ForceOddNumber = 1, ForceEvenNumber = 2 };

    int rows = 0;
    int columns = 0;
    // Below 2 a cell is one brick; 2 or more a cell is half a brick wide and bricks may stand on end.
    int layoutVersion = 0;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    DynamicColumns dynamicColumns = DynamicColumns::None;
    // Column indices to drop, in order of priority; when present it replaces dynamicColumns.
    std::optional<std::vector<int>> dynamicColumnsCustom;
    DynamicColumnsRestriction dynamicColumnsRestriction = DynamicColumnsRestriction::None;

    bool halfColumns() const { return layoutVersion > 1; }
};

// A teleporter cell as the layout needs it: the destination in grid steps (x to the right, y upwards).
struct TeleporterCell {
    int x = 0;
    int y = 0;
    bool alignWithVerticalBricks = false;
};

} // namespace kelvane
