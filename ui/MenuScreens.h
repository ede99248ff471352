#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/text/TextRenderer.h"

namespace kelvane {

class Camera;
class GameObject;
class MultilanguageString;
class Scene;
class SpriteRenderer;
class Transform;
struct Sprite;

// What the scenes outside play are made of, drawn by the game itself (shapes, glows, distance-field
// text): their cameras, the intro's logo, the loader's caption, and the small helpers the main menu and
// the level selection build their screens with.
class MenuScreens {
public:
    static constexpr float ORTHOGRAPHIC_SIZE = 8.0f; // half the view height at 9:16, world units
    static constexpr float CAMERA_DISTANCE = 10.0f;  // the interface camera, in front of the plane z = 0
    static constexpr float DECOR_CAMERA_DISTANCE = 20.0f;
    static constexpr float TEXT_SCALE = 0.035f; // text objects' scale: font sizes read as points
    static constexpr glm::vec4 BACKGROUND{0.03f, 0.04f, 0.11f, 1.0f};

    // Below "Cameras": the perspective "Decor Camera" (the 3D decor and the star field, drawn first) and
    // the orthographic "Main Camera" over it (the interface layers, with the pointer raycaster).
    static Camera& BuildCameras(Scene& scene);
    // The intro: the logo and its shine. `straightToScene`: a level chosen at start loads at once.
    static void BuildIntro(Scene& scene, bool straightToScene);
    // The loader scene: "LOADING..." under a spinner, and the loader that goes on to the next scene.
    static void BuildLoader(Scene& scene);

    // Helpers of the menu builders. Objects take `parent`'s layer.
    static GameObject& Child(Scene& scene, Transform& parent, const std::string& name, glm::vec3 position);
    static SpriteRenderer& AddSprite(GameObject& object, const Sprite& sprite, glm::vec4 color, int order,
                                     const std::string& sortingLayer = "UI");
    // A text of `points` (em = points x TEXT_SCALE world units) with a dark outline.
    static TextRenderer& AddText(GameObject& object, const std::string& text, float points, glm::vec4 color, int order,
                                 TextRenderer::Alignment alignment = TextRenderer::Alignment::Center,
                                 const std::string& sortingLayer = "UI");
    // A text in the current language, re-texted when the language changes.
    static TextRenderer& AddBilingualText(GameObject& object, const MultilanguageString& string, float points,
                                          glm::vec4 color, int order,
                                          TextRenderer::Alignment alignment = TextRenderer::Alignment::Center,
                                          const std::string& sortingLayer = "UI");
    static int Layer(const Scene& scene, const char* name);
};

} // namespace kelvane
