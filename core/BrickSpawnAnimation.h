#pragma once
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace kelvane {

class Random;

// One way of flying the bricks in at level start; a level draws one of the scene's presets.
struct BrickSpawnAnimationParameters {
    float duration = 0.2f;      // seconds of game time of one fly-in
    glm::vec3 rotation{0.0f};   // starting camera angles (degrees per axis), turned to 0
    float z = 0.0f;             // starting camera depth
    float yOverride = 0.0f;     // starting camera height when yAutomaticValue is false
    bool yAutomaticValue = true; // derive the starting height from the bricks
    bool intercalateUpperAndLowerRows = false; // alternate top and bottom rows (or bricks)
    bool useSingleBricksAnimation = false;     // brick by brick instead of row by row
};

// The arithmetic of the brick fly-in: which preset, which rows, in which order, and where the animation
// camera is at each moment. The sequence that drives cameras and bricks lives with the level layout.
class BrickSpawnAnimation {
public:
    struct CameraPose {
        glm::vec3 position{0.0f};
        glm::vec3 eulerAngles{0.0f}; // degrees
    };

    // A preset index drawn uniformly, never the last used one when there is a choice; nothing (logged)
    // when there are no presets.
    static std::optional<int> ChoosePreset(const std::vector<BrickSpawnAnimationParameters>& presets, int lastUsed,
                                           Random& random);
    // Bricks in spawn order grouped into rows: a new row starts at each brick whose height differs from
    // the first brick of the current row (so vertical bricks, half a row lower, form rows of their own).
    static std::vector<std::vector<int>> GroupRows(const std::vector<float>& heights);
    // The order rows (or bricks) fly in: top to bottom, or alternately from the top and the bottom.
    static std::vector<int> FlyInOrder(int count, bool intercalate);
    // Starting camera height for a fly-in.
    static float StartHeight(const BrickSpawnAnimationParameters& parameters, float lastBrickHeight);
    // The camera at t in [0, 1] of a fly-in from (x, startHeight, z) to its rest position.
    static CameraPose PoseAt(const BrickSpawnAnimationParameters& parameters, float startHeight,
                             const glm::vec3& restPosition, float t);
};

} // namespace kelvane
