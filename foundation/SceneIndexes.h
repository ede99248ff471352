#pragma once

namespace kelvane {

// The build index of each scene of the game, as the app registers them and scene flow loads them.
struct SceneIndexes {
    SceneIndexes() = delete;
    static constexpr int INTRO = 0;
    static constexpr int LOADER = 1;
    static constexpr int MAIN_MENU = 2;
    static constexpr int PLAY = 3;
    static constexpr int COUNT = 4;
};

} // namespace kelvane
