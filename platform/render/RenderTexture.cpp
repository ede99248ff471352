/*
 * Creates a render target with each side at least 1 and registers it; the registry's share keeps
 * it alive afterwards.
 */
#include "platform/render/RenderTexture.h"

#include "platform/render/RenderRegistry.h"

namespace kelvane {

std::shared_ptr<RenderTexture> RenderTexture::Create(Runtime& run, std::string name, int width, int height)
{
    auto texture = std::make_shared<RenderTexture>(std::move(name), width < 1 ? 1 : width, height < 1 ? 1 : height);
    RenderRegistry::Of(run).AddRenderTexture(texture);
    return texture;
}

} // namespace kelvane
