#pragma once

namespace kelvane {

// The build index of each scene of the game, as the app registers them and scene flow loads them.
struct SceneIndexes {
    SceneIndexes() = delete;
    static constexpr int INTRO = 0;
    static constexpr int PLAY = 3;
};

} // namespace kelvane
