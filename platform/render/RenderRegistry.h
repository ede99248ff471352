#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvane {

class Renderer;
class Camera;
class Light;
class RenderTexture;
class Runtime;

// The run's live renderers, cameras and lights, kept up to date by their OnEnable / OnDisable, so the
// back-end walks flat lists each frame instead of searching scenes. Removal swaps with the last entry.
class RenderRegistry {
public:
    static RenderRegistry& Of(Runtime& run);

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);

    const std::vector<Renderer*>& renderers() const { return m_renderers; }
    // In the order they were enabled; the back-end sorts its own copy by depth.
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    const std::vector<Light*>& lights() const { return m_lights; }

    // Render targets by name: a material or sprite naming one draws what its camera rendered.
    void AddRenderTexture(const std::shared_ptr<RenderTexture>& texture);
    RenderTexture* FindRenderTexture(const std::string& name) const;
    const std::unordered_map<std::string, std::shared_ptr<RenderTexture>>& renderTextures() const { return m_targets; }

private:
    std::vector<Renderer*> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::unordered_map<std::string, std::shared_ptr<RenderTexture>> m_targets;
};

} // namespace kelvane
