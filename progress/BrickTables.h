#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "progress/BrickColorConfiguration.h"
#include "progress/BrickPreset.h"

namespace kelvane {

// The brick presets and colour configurations of one play scene, looked up by the names the level
// catalogue uses. Owned by the game manager; the level tool builds its own from the same data file.
class BrickTables {
public:
    // What data/bricks.json holds.
    struct Definitions {
        std::vector<BrickPreset> presets;
        std::vector<BrickColorConfiguration> colors;
        BrickBaseMaterials materials;
    };
    // Nothing, with the parser's description in `error`, when the text is not a valid definition file.
    static std::optional<Definitions> ParseDefinitions(std::string_view json, std::string* error);
    // The definitions file of the installed data folder; empty tables (logged) when it is missing or bad.
    static constexpr const char* RESOURCE_NAME = "bricks.json";
    static Definitions LoadDefinitions();

    BrickTables() = default;
    BrickTables(const BrickTables&) = delete;
    BrickTables& operator=(const BrickTables&) = delete;

    // Replaces the tables: each colour is started up, then names are registered in table order; a
    // repeated name is logged as an error and the later entry is ignored.
    void Build(std::vector<BrickPreset> presets, std::vector<BrickColorConfiguration> colors,
               BrickBaseMaterials materials);

    // The preset of that name; for an unknown name the default preset when the name is "", otherwise
    // null (logged).
    const BrickPreset* GetBrickPreset(std::string_view name) const;
    // The first preset, or null when there is none.
    const BrickPreset* GetDefaultBrickPreset() const;
    // The colour of that name, or null (logged); a missing name counts as not found.
    BrickColorConfiguration* GetBrickColorConfiguration(const std::optional<std::string>& name) const;

    const std::vector<BrickPreset>& presets() const { return m_presets; }
    const std::vector<std::unique_ptr<BrickColorConfiguration>>& colors() const { return m_colors; }
    const BrickBaseMaterials& baseMaterials() const { return *m_materials; }

private:
    std::vector<BrickPreset> m_presets;
    std::vector<std::unique_ptr<BrickColorConfiguration>> m_colors;
    std::shared_ptr<BrickBaseMaterials> m_materials = std::make_shared<BrickBaseMaterials>();
    std::unordered_map<std::string, std::size_t> m_presetByName;
    std::unordered_map<std::string, std::size_t> m_colorByName;
};

} // namespace kelvane
