#pragma once

namespace kelvane {

class Runtime;
class SpriteRenderer;
struct Image;

// The captured picture on a menu's preview quad (pause menu, level-cleared menu): the quad keeps the
// screen's aspect (its x scale = screen width / screen height x its y scale) and shows the picture
// through its shared material; with no picture the material's texture is cleared.
namespace ScreenshotPreview {
// The name the held picture is shown by.
inline constexpr const char* TEXTURE = "capture:Screenshot";
void Show(Runtime& run, SpriteRenderer* quad, const Image* picture);
} // namespace ScreenshotPreview

} // namespace kelvane
