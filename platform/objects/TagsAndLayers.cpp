/*
 * Keeps three name tables in which a name's position is its number: the layer index, the tag index
 * or the sorting order. The constructor fills in built-in names, and LoadFromJson then lays the
 * project's data over them, with a different merge rule for each table. Lookups are linear
 * searches that return the first match, or -1 when there is none.
 */
#include "platform/objects/TagsAndLayers.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/storage/JsonDocument.h"
#include "platform/objects/Log.h"

namespace kelvane {
namespace {
// LayerToName returns a reference, so its out-of-range result needs a string that outlives the
// call.
const std::string EMPTY;
}

TagsAndLayers::TagsAndLayers()
{
    m_layers[0] = "Default";
    m_layers[1] = "TransparentFX";
    m_layers[2] = "Ignore Raycast";
    m_layers[5] = "UI";
    m_tags = {"Untagged", "MainCamera"};
    m_sortingLayers = {"Default"};
}

bool TagsAndLayers::LoadFromJson(std::string_view text)
{
    const auto parsed = JsonDocument::Parse(text);
    if (!parsed || !parsed->is_object()) {
        Log::Error("[TagsAndLayers] The project file is not valid JSON; using the built-in tables");
        return false;
    }
    const nlohmann::json& json = *parsed;
    if (auto it = json.find("layers"); it != json.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            if (value.is_number_integer()) {
                // The key is the name and the value is the slot: {"Balls": 8} sets m_layers[8] to
                // "Balls". Slots not mentioned keep their names.
                SetLayerName(value.get<int>(), key);
            }
        }
    }
    if (auto it = json.find("tags"); it != json.end() && it->is_array()) {
        for (const auto& tag : *it) {
            if (tag.is_string()) {
                // Project tags are added after the built-in ones, so "Untagged" stays 0 and
                // "MainCamera" stays 1.
                AddTag(tag.get<std::string>());
            }
        }
    }
    if (auto it = json.find("sortingLayers"); it != json.end() && it->is_array()) {
        // Unlike tags, this list is replaced whole, "Default" included, but only when the key
        // holds an array.
        m_sortingLayers.clear();
        for (const auto& layer : *it) {
            if (layer.is_string()) {
                m_sortingLayers.push_back(layer.get<std::string>());
            }
        }
    }
    return true;
}

int TagsAndLayers::FindLayer(std::string_view name) const
{
    // Unnamed slots hold empty strings, so with the built-in table an empty name would otherwise
    // match slot 3.
    if (name.empty()) {
        return -1;
    }
    const auto it = std::find(m_layers.begin(), m_layers.end(), name);
    return it == m_layers.end() ? -1 : static_cast<int>(it - m_layers.begin());
}

int TagsAndLayers::NameToLayer(std::string_view name) const
{
    const int layer = FindLayer(name);
    if (layer < 0) {
        Log::Warning("[TagsAndLayers] Layer '" + std::string(name) + "' not found");
    }
    return layer;
}

const std::string& TagsAndLayers::LayerToName(int layer) const
{
    return (layer >= 0 && layer < LAYER_COUNT) ? m_layers[static_cast<std::size_t>(layer)] : EMPTY;
}

void TagsAndLayers::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= LAYER_COUNT) {
        Log::Warning("[TagsAndLayers] Layer index " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    m_layers[static_cast<std::size_t>(layer)] = std::move(name);
}

bool TagsAndLayers::IsTagDefined(std::string_view tag) const
{
    return std::find(m_tags.begin(), m_tags.end(), tag) != m_tags.end();
}

int TagsAndLayers::TagIndex(std::string_view tag) const
{
    const auto it = std::find(m_tags.begin(), m_tags.end(), tag);
    if (it == m_tags.end()) {
        Log::Warning("[TagsAndLayers] Tag '" + std::string(tag) + "' is not defined");
        return -1;
    }
    return static_cast<int>(it - m_tags.begin());
}

void TagsAndLayers::AddTag(std::string tag)
{
    // Skipping duplicates and only appending keeps every index already handed out unchanged.
    if (!IsTagDefined(tag)) {
        m_tags.push_back(std::move(tag));
    }
}

int TagsAndLayers::SortingLayerOrder(std::string_view name) const
{
    const auto it = std::find(m_sortingLayers.begin(), m_sortingLayers.end(), name);
    if (it == m_sortingLayers.end()) {
        Log::Warning("[TagsAndLayers] Sorting layer '" + std::string(name) + "' not found");
        return -1;
    }
    return static_cast<int>(it - m_sortingLayers.begin());
}

} // namespace kelvane
