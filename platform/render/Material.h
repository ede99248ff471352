#pragma once
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace kelvane {

// What a renderer draws a surface with: a shader variant and its named properties. Lit meshes read
// "_EmissionColor" (added light, default none) and "_Glossiness" (0..1 highlight, default 0.35). A plain value:
// copying a material makes an independent instance (pools hand out such copies).
struct Material {
    std::string name;
    std::string shader = "Lit";   // "Lit", "Unlit", "Sprite", "LitSprite" (takes point lights), "Particle", "Text", "Line"
    glm::vec4 color{1.0f};        // linear RGBA, the "_Color" property
    std::string texture;          // texture name, empty for none
    // How the texture lies on a sprite's quad: uv = quad position (0..1) * scale + offset, the texture
    // repeating outside 0..1 (scrolling and tiled backgrounds). The "_MainTex" scale and offset.
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    bool transparent = false;     // alpha blending
    bool alwaysOnTop = false;     // drawn without depth test, over everything of its camera
    bool additive = false;        // adds its light instead of covering (glows, sparks); implies transparent
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> colors;

    float GetFloat(const std::string& key, float fallback = 0.0f) const
    {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(const std::string& key, float value) { floats[key] = value; }
    glm::vec4 GetColor(const std::string& key) const
    {
        if (key == "_Color") {
            return color;
        }
        auto it = colors.find(key);
        return it == colors.end() ? glm::vec4(1.0f) : it->second;
    }
    void SetColor(const std::string& key, const glm::vec4& value)
    {
        if (key == "_Color") {
            color = value;
        } else {
            colors[key] = value;
        }
    }
};

} // namespace kelvane
