#pragma once
#include <optional>
#include <string>
#include <vector>

#include "play/LevelBackground.h"

namespace kelvane {

class Runtime;
class Scene;

// The play scene's background as the game ships it: LevelBackground with the worlds of
// data/backgrounds.json (the textures tools/texturegen paints), its camera, and its layers from far to
// near: the nebula, two star layers, a sheet of streaming stars, the 3D star streams of the fast modes,
// and the dust on top.
struct LevelBackgroundBuilder {
    static constexpr const char* CONFIG = "backgrounds.json";
    static constexpr const char* OBJECT = "LevelBackground";

    // The worlds' configurations and the default one as the data file has them; nullopt (logged) when
    // the file is missing or broken.
    struct Worlds {
        std::vector<LevelBackground::WorldConfiguration> worlds;
        LevelBackground::WorldConfiguration fallback;
        std::string sparkleTexture;
    };
    static std::optional<Worlds> ReadWorlds(const Runtime& run);
    static std::optional<Worlds> ParseWorlds(const std::string& text, std::string& error);

    // Builds the background into `scene` (after the level cameras and the screen controller) and returns
    // it awake, dressed for the current world.
    static LevelBackground& Build(Scene& scene);
};

} // namespace kelvane
