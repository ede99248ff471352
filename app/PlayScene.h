#pragma once
#include "foundation/SceneIndexes.h"
#include <functional>
#include <string>

namespace kelvane {

class Scene;
class TemplateLibrary;

// The play scene (build index 3) as this app builds it: the game manager, the
// ball controller with its ball template, the level flow and, with --bot, the built-in player.
struct PlayScene {
    static constexpr int BUILD_INDEX = SceneIndexes::PLAY;

    std::string bot; // "follow", "idle" or empty
    bool exitOnGameOver = false;
    std::function<void(const std::string&)> writeResult; // standard output when empty

    void Build(Scene& scene) const;
    // Every template the play scene copies from (balls, paddle, bricks and their effects). The level tool
    // checks the catalogue against the same list.
    static void RegisterTemplates(TemplateLibrary& templates);
};

} // namespace kelvane
