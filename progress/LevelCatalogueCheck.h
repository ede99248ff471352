#pragma once

namespace kelvane {

class LevelData;
class BrickTables;

// Resolves every cell of every level the way the game will when it lays the levels out, so that every
// fault of the catalogue shows in the log before a player meets it. Used by the level tool and the tests.
class LevelCatalogueCheck {
public:
    struct Summary {
        int levels = 0; // levels in the catalogue
        int bricks = 0; // cells that resolve to a brick
    };

    static Summary ResolveEveryCell(LevelData& catalogue, const BrickTables& tables);
};

} // namespace kelvane
