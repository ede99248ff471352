#pragma once
#include <functional>
#include <string>

namespace kelvane {

class LevelData;
class BrickTables;
struct BrickPlayField;

// Resolves every cell of every level the way the game will when it lays the levels out, so that every
// fault of the catalogue shows in the log before a player meets it. Used by the level tool and the tests.
class LevelCatalogueCheck {
public:
    struct Summary {
        int levels = 0; // levels in the catalogue
        int bricks = 0; // cells that resolve to a brick
    };
    using TemplateExists = std::function<bool(const std::string& name)>;

    static Summary ResolveEveryCell(LevelData& catalogue, const BrickTables& tables);
    // Lays every level out as its start does (the grid fitted to the screen, every kept cell walked, the
    // templates of its bricks and teleporters looked up) on every screen shape the game fits grids to: from
    // the design aspect, where the most columns go, to 3:4, where none do, once for each distinct number of
    // dropped columns. Logs what a level start would log on any of them.
    static void LayOutEveryLevel(LevelData& catalogue, const BrickTables& tables, const TemplateExists& templateExists,
                                 const std::string& teleporterTemplate);
    // The game start's row check, against the most rows any screen shape fits (from the design aspect to
    // 3:4) on the `reference` play plane: a level with more rows than that is logged as at game start.
    static void CheckRowCounts(const LevelData& catalogue, const BrickPlayField& reference);
};

} // namespace kelvane
