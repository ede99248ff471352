/*
 * Turns the JSON text of brick definitions into presets, colours and base materials, and serves
 * them by name. LoadDefinitions fetches the text and hands it to ParseDefinitions; the parts of
 * the result are what Build takes over, starting up each colour and filling two maps from name to
 * table index. The lookups read those maps, so they find nothing by name until Build has run. Bad
 * data is reported by exceptions among the reading helpers, which ParseDefinitions turns into an
 * empty result.
 */
#include "progress/BrickTables.h"

#include <nlohmann/json.hpp>

#include "platform/storage/JsonDocument.h"
#include "platform/storage/JsonMembers.h"
#include "platform/objects/Log.h"
#include "platform/objects/Runtime.h"

namespace kelvane {
namespace {

using nlohmann::json;

// "#RRGGBB" or "#RRGGBBAA", or an array of 3 or 4 numbers from 0 to 1.
glm::vec4 ReadColor(const json& value)
{
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The size admits # plus three or four pairs, and the digit check keeps std::stoi from
        // meeting a character it can't parse.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            throw std::invalid_argument("colour \"" + text + "\" is not #RRGGBB or #RRGGBBAA");
        }
        glm::vec4 color(1.0f);
        // Pair i starts at character 1 + 2i. For "#FF8000" the loop runs three times and gives 1,
        // 128 / 255 = 0.502 and 0, with alpha left at 1; nine characters add a fourth round for
        // alpha.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            color[static_cast<int>(i)] = static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        }
        return color;
    }
    const auto parts = value.get<std::vector<float>>();
    if (parts.size() != 3 && parts.size() != 4) {
        throw std::invalid_argument("a colour array needs 3 or 4 numbers");
    }
    return {parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : 1.0f};
}


void ReadColorMember(const json& object, const char* key, glm::vec4& field)
{
    // An absent key leaves the field as the caller set it; a present but malformed colour throws.
    if (const json* it = JsonMembers::Find(object, key)) {
        field = ReadColor(*it);
    }
}

Material ReadMaterial(const json& object, const std::string& name)
{
    Material material;
    material.name = name;
    JsonMembers::Read(object, "shader", material.shader);
    ReadColorMember(object, "color", material.color);
    JsonMembers::Read(object, "texture", material.texture);
    JsonMembers::Read(object, "transparent", material.transparent);
    JsonMembers::Read(object, "alwaysOnTop", material.alwaysOnTop);
    if (auto it = object.find("colors"); it != object.end()) {
        for (const auto& [key, value] : it->items()) {
            material.colors[key] = ReadColor(value);
        }
    }
    return material;
}

} // namespace

std::optional<BrickTables::Definitions> BrickTables::ParseDefinitions(std::string_view text, std::string* error)
{
    try {
        // A failed parse, a missing key in at() or a bad colour throws to the catch below, so the
        // caller gets complete definitions or none.
        const json document = JsonDocument::ParseOrThrow(text);
        Definitions definitions;
        const json& materials = document.at("materials");
        definitions.materials.brickMaterial = ReadMaterial(materials.at("brick"), "brick");
        definitions.materials.blinkingBrickMaterial = ReadMaterial(materials.at("blinkingBrick"), "blinkingBrick");
        definitions.materials.brickMaterialZTestAlways =
            ReadMaterial(materials.at("brickZTestAlways"), "brickZTestAlways");
        definitions.materials.brickAlphaMaterial = ReadMaterial(materials.at("brickAlpha"), "brickAlpha");
        definitions.materials.explosiveBrickMaterial = ReadMaterial(materials.at("explosiveBrick"), "explosiveBrick");
        for (const json& entry : document.at("presets")) {
            BrickPreset preset;
            JsonMembers::Read(entry, "name", preset.name);
            JsonMembers::Read(entry, "staticTemplate", preset.staticTemplate);
            JsonMembers::Read(entry, "dynamicTemplate", preset.dynamicTemplate);
            JsonMembers::Read(entry, "breakable", preset.breakable);
            JsonMembers::Read(entry, "invisible", preset.invisible);
            JsonMembers::Read(entry, "supportsMultipleLives", preset.supportsMultipleLives);
            JsonMembers::Read(entry, "mustHaveMultipleColors", preset.mustHaveMultipleColors);
            definitions.presets.push_back(std::move(preset));
        }
        for (const json& entry : document.at("colors")) {
            // Not started up yet: the particle colour stays as authored until Build.
            BrickColorConfiguration color;
            JsonMembers::Read(entry, "name", color.name);
            ReadColorMember(entry, "brickColor", color.brickColor);
            ReadColorMember(entry, "particleColor", color.particleColor);
            ReadColorMember(entry, "explosiveColor", color.explosiveColor);
            definitions.colors.push_back(std::move(color));
        }
        return definitions;
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

BrickTables::Definitions BrickTables::LoadDefinitions()
{
    const auto text = Runtime::Current().resources().LoadText(RESOURCE_NAME);
    if (!text) {
        Log::Error(std::string("[BrickTables] ") + RESOURCE_NAME + " not found; no brick presets or colours");
        return {};
    }
    std::string error;
    auto definitions = ParseDefinitions(*text, &error);
    if (!definitions) {
        Log::Error(std::string("[BrickTables] Unable to load ") + RESOURCE_NAME + ": " + error);
        return {};
    }
    // *definitions is an lvalue, so without the move the tables would be copied.
    return std::move(*definitions);
}

void BrickTables::Build(std::vector<BrickPreset> presets, std::vector<BrickColorConfiguration> colors,
                        BrickBaseMaterials materials)
{
    *m_materials = std::move(materials);
    // Frees the previous presets, and the clear below the previous colours, so pointers obtained
    // from the lookups before this call must not be used afterwards.
    m_presets = std::move(presets);
    m_colors.clear();
    m_presetByName.clear();
    m_colorByName.clear();
    for (BrickColorConfiguration& color : colors) {
        // Each colour has its own allocation, so its address holds while the vector grows. It is
        // moved there first, and StartUp then works on the stored object.
        m_colors.push_back(std::make_unique<BrickColorConfiguration>(std::move(color)));
        BrickColorConfiguration& added = *m_colors.back();
        added.StartUp(m_materials);
        // emplace keeps the first entry of a name. A later duplicate stays in m_colors and in
        // colors(), but no name leads to it.
        if (!m_colorByName.emplace(added.name, m_colors.size() - 1).second) {
            Log::Error("Duplicated brick color configuration name \"" + added.name +
                       "\" Unable to add to dictionary. Names should be unique.");
        }
    }
    for (std::size_t i = 0; i < m_presets.size(); ++i) {
        if (!m_presetByName.emplace(m_presets[i].name, i).second) {
            Log::Error("Duplicated brick preset name \"" + m_presets[i].name +
                       "\" Unable to add to dictionary. Names should be unique.");
        }
    }
}

const BrickPreset* BrickTables::GetBrickPreset(std::string_view name) const
{
    // The map is asked first, so a preset registered under "" wins over the default.
    if (auto it = m_presetByName.find(std::string(name)); it != m_presetByName.end()) {
        return &m_presets[it->second];
    }
    if (name.empty()) {
        return GetDefaultBrickPreset();
    }
    Log::Info("[GetBrickPreset] Name not found: " + std::string(name));
    return nullptr;
}

const BrickPreset* BrickTables::GetDefaultBrickPreset() const
{
    return m_presets.empty() ? nullptr : &m_presets.front();
}

BrickColorConfiguration* BrickTables::GetBrickColorConfiguration(const std::optional<std::string>& name) const
{
    // Unlike a preset, a colour has no default: no name and an unregistered one both end in null.
    // The pointer is non-const because the colour's getters fill their caches on demand.
    if (name) {
        if (auto it = m_colorByName.find(*name); it != m_colorByName.end()) {
            return m_colors[it->second].get();
        }
    }
    Log::Info("[BrickColorConfiguration] Name not found: " + name.value_or(""));
    return nullptr;
}

} // namespace kelvane
