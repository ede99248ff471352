#pragma once

namespace kelvane {

class Scene;

// A scene that shows what the renderer draws (sprites, lit boxes, gradient texts in both languages, a
// gradient line, particle bursts) and what input does (the pointer moves a marker; the button reacts).
// It stands in for the game's scenes until they exist.
void BuildShowcaseScene(Scene& scene);

} // namespace kelvane
