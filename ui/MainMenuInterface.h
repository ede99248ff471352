#pragma once

namespace kelvane {

class Scene;
class TemplateLibrary;

// Builds the main-menu scene from code: the menu cameras, the star field, the 3D decor, the saved-coins
// HUD, the main menu (title, start message, buttons) and its level selection with the level-slot
// template. Everything is drawn by the game itself (shapes, glows, bevelled meshes, distance-field text).
class MainMenuInterface {
public:
    static constexpr const char* LEVEL_SLOT_TEMPLATE = "LevelSlot";
    static constexpr float SLOT_SIZE = 2.1f; // world units, a slot's square tile

    static void RegisterTemplates(TemplateLibrary& templates);
    static void Build(Scene& scene);
};

} // namespace kelvane
