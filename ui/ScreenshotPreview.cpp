/*
 * Puts a captured picture on a quad, or clears the quad's material texture when the picture is
 * null or empty.
 */
#include "ui/ScreenshotPreview.h"

#include <glm/vec3.hpp>

#include "platform/objects/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/Image.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvane {

void ScreenshotPreview::Show(Runtime& run, SpriteRenderer* quad, const Image* picture)
{
    const bool shown = picture && !picture->empty();
    Graphics::Of(run).SetImageTexture(TEXTURE, shown ? picture : nullptr);
    if (!quad) {
        return;
    }
    quad->sprite.texture.clear(); // the material's texture shows
    quad->material().texture = shown ? TEXTURE : "";
    // The height check avoids a division by zero. At 1920 x 1080 a y scale of 4.5 gives an x scale
    // of 8.
    if (shown && Screen::height() > 0) {
        Transform& t = quad->transform();
        glm::vec3 scale = t.localScale();
        scale.x = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) * scale.y;
        t.SetLocalScale(scale);
    }
}

} // namespace kelvane
