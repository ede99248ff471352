#pragma once
// What the render tests that draw whole screens share: the options of an offscreen run, the screen shapes
// they are drawn at, and where a renderer lies on the frame.
#include <algorithm>
#include <string>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "TempFolder.h"
#include "app/CommandLine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace kelvane::test {

// A supported screen shape, in one of the languages.
struct ShotCase {
    int width;
    int height;
    const char* language;
};

// "1080x1920_es": the name a case's test and its shots carry.
inline std::string ShotName(const ShotCase& c)
{
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" + c.language;
}

// A headless run drawing into an offscreen window of `width` x `height`, its data kept in `data`.
inline CommandLine OffscreenRun(const TempFolder& data, int width, int height)
{
    CommandLine options;
    options.headless = true;
    options.screenshot = "unused.png"; // the offscreen window and renderer
    options.width = width;
    options.height = height;
    options.dataDir = data.path();
    return options;
}

// A rectangle of the frame, pixels from the top-left corner.
struct Box {
    std::string what;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Overlaps(const Box& other) const
    {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
};

// Where `renderer` lies on a frame `height` pixels high, seen by `camera`.
inline Box OnScreen(const std::string& what, const Renderer& renderer, const Camera& camera, int height)
{
    const Bounds bounds = renderer.bounds();
    const glm::vec3 a = camera.WorldToScreenPoint(bounds.min());
    const glm::vec3 b = camera.WorldToScreenPoint(bounds.max());
    Box box{what, glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b))};
    // Screen points count up from the bottom.
    box.min.y = static_cast<float>(height) - std::max(a.y, b.y);
    box.max.y = static_cast<float>(height) - std::min(a.y, b.y);
    return box;
}

} // namespace kelvane::test
