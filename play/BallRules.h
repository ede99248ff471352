#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kelvane {

class Random;

// The rules that keep a ball moving well, on plain vectors (positions in world units, velocities in
// world units per second, times in seconds of game time). The Ball component applies them each physics
// step; they are kept apart so they can be checked without a physics world.
class BallRules {
public:
    // Per-axis distance (world units) below which the ball counts as not having moved in a step.
    static constexpr float PRECISION_TO_DETECT_POSITION_CHANGE = 0.01f;
    static constexpr int FIXED_FRAMES_WITH_NO_MOVEMENT_TO_DETECT_AS_IMMOBILE = 60;
    static constexpr int IMMOBILE_BALL_FIXED_FRAMES_COOLDOWN_TO_ATTEMPT_CHANGE_DIRECTION = 10;
    static constexpr int FIXED_FRAMES_WITH_NO_MOVEMENT_TO_MARK_AS_STUCK = 300;
    static constexpr float NORMAL_ACTIVITY_TIMEOUT_TO_BEGIN_BALL_STUCK_VERTICALLY_DETECTION = 10.0f;
    static constexpr float NORMAL_ACTIVITY_TIMEOUT_TO_MARK_AS_STUCK = 60.0f;
    static constexpr float NORMAL_ACTIVITY_TIMEOUT_TO_MARK_AS_STUCK_IF_MAX_SPEED = 30.0f;
    // Slowest vertical speed a ball may keep before it is pushed off a horizontal crawl.
    static constexpr float MINIMUM_VERTICAL_SPEED = 0.3f;
    // Share of the other axis' speed added when a crawl is corrected.
    static constexpr float CROSS_AXIS_FACTOR = 0.1112f;
    // A horizontal speed at or below this counts as a vertical crawl.
    static constexpr float VERTICAL_CRAWL_MAX_HORIZONTAL_SPEED = 0.1f;
    // The paddle bounce weighs the ball's height over the paddle centre by this.
    static constexpr float PADDLE_BOUNCE_VERTICAL_WEIGHT = 3.0f;
    // A ball pushed back into the play area sits this many radii inside the crossed line.
    static constexpr float OUT_OF_AREA_PUSH_BACK_RADII = 1.5f;

    // Counts consecutive physics steps in which the ball stood still.
    struct StillCounter {
        glm::vec2 lastPosition{0.0f};
        int stepsStill = 0;

        // Records this step's position; true when a random direction change is due (the 60th still
        // step, then every 10th).
        bool Step(glm::vec2 position);
        void Reset() { *this = StillCounter{}; }
    };

    // The velocity with `speed`, or zero for a ball with no direction at all.
    static glm::vec3 WithSpeed(glm::vec3 velocity, float speed);
    // Pushes a ball off a horizontal crawl (too little vertical speed; zero counts as upwards) or, more
    // than 10 s after its last normal activity, off a vertical crawl (random side). The caller restores
    // the common speed afterwards.
    static glm::vec3 FixCrawl(glm::vec3 velocity, float now, float lastNormalActivityTime, Random& random);
    // Turns the direction by up to `maxChange` on each axis of the normalised velocity, at `speed`.
    static glm::vec3 ChangeDirection(glm::vec3 velocity, float maxChange, float speed, Random& random);
    // A ball counts as stuck after long inactivity (shorter at the maximum speed) or 300 still steps;
    // never while no activity time has been recorded (0).
    static bool IsStuck(float now, float lastNormalActivityTime, bool atMaximumSpeed, int stepsStill);
    // Lost only strictly below the lost line.
    static bool IsLost(float y, float lostLineY) { return y < lostLineY; }
    // Outgoing velocity off the paddle: only where the ball sits relative to the paddle centre counts.
    static glm::vec3 PaddleBounce(glm::vec3 ballPosition, glm::vec3 paddlePosition, float speed);

    enum class OutOfArea : int { None = 0, Top = 1, Left = 2, Right = 3 };
    struct PlayArea {
        float xMin = 0.0f;
        float xMax = 0.0f;
        float yMax = 0.0f; // the top line of the ball area
    };
    // At most one correction per step, top first; `position` is moved 1.5 radii inside the crossed line.
    static OutOfArea CorrectOutOfArea(glm::vec3& position, float radius, const PlayArea& area);
    // The warning text of a correction.
    static const char* OutOfAreaWarning(OutOfArea side);
};

} // namespace kelvane
