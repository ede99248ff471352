/*
 * Reads a texture's size from the resource folder and returns its proportions, or the not-found
 * defaults when the name is empty or no size can be read.
 */
#include "play/BackgroundTexture.h"

#include "platform/render/Image.h"
#include "platform/objects/Runtime.h"

namespace kelvane {

BackgroundTexture BackgroundTexture::Of(const Runtime& run, const std::string& texture)
{
    BackgroundTexture result;
    int width = 0;
    int height = 0;
    if (!texture.empty() && Image::ReadSize(run.options().resourceDir + "/" + texture, width, height)) {
        result.found = true;
        result.aspect = static_cast<float>(width) / static_cast<float>(height);
    }
    return result;
}

} // namespace kelvane
