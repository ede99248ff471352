#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace kelvane {

// An image to draw on a quad: a texture (a file under the data folder, a render target's name, or a
// generated shape "shape:Square", "shape:Circle", "shape:RoundedRect", "shape:Glow", "shape:Ring",
// "shape:Star", "shape:Dot", "shape:Diamond", "shape:Flare", "shape:Rays" (a burst of soft rays), and for buttons and panels the nine-sliced
// "shape:RoundedGloss" (a rounded rectangle fading out from its top edge to its middle, the shine),
// "shape:RoundedShadow" (a rounded rectangle with a soft edge, for shadows and glows) and
// "shape:RoundedOutline" (the rim of a rounded rectangle)), the gamepad button glyphs "shape:PadA", "PadB",
// "PadX", "PadY" (letters) and "PadCross", "PadCircle", "PadSquare", "PadTriangle" (symbols), each over a
// faint disc with a rim, and its size in world units at scale 1.
struct Sprite {
    std::string texture = "shape:Square";
    glm::vec2 size{1.0f};          // world units
    glm::vec2 pivot{0.5f};         // fraction of the size; (0.5, 0.5) is the centre
    // Nine-slice borders (left, bottom, right, top) as fractions of the image; corners keep their size
    // when a sliced sprite is stretched. The generated rounded rectangle has 0.25 on every side.
    glm::vec4 border{0.0f};

    static Sprite Shape(const std::string& shape, glm::vec2 size = glm::vec2(1.0f))
    {
        Sprite s;
        s.texture = "shape:" + shape;
        s.size = size;
        if (shape == "RoundedRect" || shape == "RoundedGloss" || shape == "RoundedOutline") {
            s.border = glm::vec4(0.25f);
        } else if (shape == "RoundedShadow") {
            s.border = glm::vec4(0.4f);
        }
        return s;
    }
};

} // namespace kelvane
