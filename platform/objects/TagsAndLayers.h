#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The project's tag, layer and sorting-layer names (data/project.json). Layers are 0..31.
class TagsAndLayers {
public:
    static constexpr int LAYER_COUNT = 32;

    TagsAndLayers();

    // Replaces the tables from the project file's JSON text; a broken text keeps the built-in defaults.
    bool LoadFromJson(std::string_view text);

    // The layer's index, or -1 (logged) when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The same without the log line, for callers that report the miss themselves.
    int FindLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    bool IsTagDefined(std::string_view tag) const;
    // The tag's index, or -1 (logged) when it is not defined.
    int TagIndex(std::string_view tag) const;
    void AddTag(std::string tag);

    // Drawing order of sorting layers: lower values draw first; -1 (logged) for an unknown name.
    int SortingLayerOrder(std::string_view name) const;
    const std::vector<std::string>& sortingLayers() const { return m_sortingLayers; }

private:
    std::array<std::string, LAYER_COUNT> m_layers;
    std::vector<std::string> m_tags;
    std::vector<std::string> m_sortingLayers;
};

} // namespace kelvane
