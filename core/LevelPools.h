#pragma once
#include <vector>

#include "progress/LevelData.h"

namespace kelvane {

class BrickTables;
class GameObject;
class TemplateLibrary;

// What a level start makes ready from the brick templates, so the first hits, explosions and colour
// changes allocate nothing: the pools of the presets the level uses, and the particle templates shown
// once out of sight so their textures are loaded. Called by the level layout.
struct LevelPools {
    LevelPools() = delete;

    // The coin pools, the particle pools of every preset the level uses, and the colour-change material
    // pools of the presets it uses with more than one life.
    static void Create(TemplateLibrary& templates, const LevelData::Level& level, const BrickTables& tables);
    // The particle templates of every preset's static brick, each once, in table order.
    static std::vector<GameObject*> ParticleTemplatesToPreload(TemplateLibrary& templates, const BrickTables& tables);
};

} // namespace kelvane
