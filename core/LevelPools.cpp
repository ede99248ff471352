/*
 * Walks from brick presets through their registered templates to the Brick component, and asks it
 * for what play will need. Create prepares pools for the presets one level uses, while
 * ParticleTemplatesToPreload gathers effects from the whole preset table. Both skip names without
 * a registered template.
 */
#include "core/LevelPools.h"

#include <set>
#include <string>

#include "core/Brick.h"
#include "core/Coin.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "progress/BrickTables.h"

namespace kelvane {
namespace {

// The bricks of a preset's static and moving templates that are registered.
std::vector<Brick*> BricksOf(TemplateLibrary& templates, const BrickPreset& preset)
{
    // Unregistered names, null prototypes and templates without a Brick are passed over, so the
    // result holds from zero to two entries, the static one first.
    std::vector<Brick*> bricks;
    for (const std::string* name : {&preset.staticTemplate, &preset.dynamicTemplate}) {
        if (templates.IsRegistered(*name)) {
            if (GameObject* prototype = templates.Get(*name)) {
                if (Brick* brick = prototype->GetComponent<Brick>()) {
                    bricks.push_back(brick);
                }
            }
        }
    }
    return bricks;
}

} // namespace

void LevelPools::Create(TemplateLibrary& templates, const LevelData::Level& level, const BrickTables& tables)
{
    Coin::CreatePools(templates);
    for (const BrickPreset* preset : level.GetUsedBrickPresets(false, tables)) {
        for (Brick* brick : BricksOf(templates, *preset)) {
            brick->CreatePools();
        }
    }
    for (const BrickPreset* preset : level.GetUsedBrickPresets(true, tables)) {
        for (Brick* brick : BricksOf(templates, *preset)) {
            brick->CreateMaterialPoolForExtraLives();
        }
    }
}

std::vector<GameObject*> LevelPools::ParticleTemplatesToPreload(TemplateLibrary& templates, const BrickTables& tables)
{
    std::vector<GameObject*> found;
    // The set only answers whether a template was met before; the vector keeps the order, which
    // the set would lose by sorting on addresses. Two presets sharing one effect yield it once, at
    // the first preset's place.
    std::set<GameObject*> seen;
    for (const BrickPreset& preset : tables.presets()) {
        if (!templates.IsRegistered(preset.staticTemplate)) {
            continue;
        }
        GameObject* prototype = templates.Get(preset.staticTemplate);
        const Brick* brick = prototype ? prototype->GetComponent<Brick>() : nullptr;
        if (!brick) {
            continue;
        }
        for (GameObject* particles : brick->GetParticleTemplatesToPreload()) {
            if (seen.insert(particles).second) {
                found.push_back(particles);
            }
        }
    }
    return found;
}

} // namespace kelvane
