// Fires 100,000 balls (radius 0.15) at random angles and speeds up to 25 units per second into a
// staggered grid of 1 x 0.5 bricks inside 1-unit-wide walls, with the game's 1/60 s step, and counts
// the failures of continuous collision:
//   escaped         a ball whose centre left the walled area;
//   passed_through  a ball whose straight path through one step (no contact in it) crossed a brick;
//   inside          a ball whose centre ended a step inside a brick.
// Balls fly in batches that share the world (balls do not meet each other); every step each ball is
// set back to its own speed, as the game's balls are.
//
//     build/bin/kelvane_bench_tunnelling [balls] [batch]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/objects/Runtime.h"
#include "platform/objects/Scene.h"
#include "platform/physics/SphereCollider.h"
#include "play/BallBody.h"

namespace kelvane {
namespace {

constexpr float BALL_RADIUS = 0.15f;
constexpr float MIN_SPEED = 1.0f;  // world units per second
constexpr float MAX_SPEED = 25.0f; // world units per second
constexpr float HALF_WIDTH = 5.0f;  // inner area, world units
constexpr float HALF_HEIGHT = 8.0f; // inner area, world units
constexpr float WALL_WIDTH = 1.0f;
constexpr glm::vec2 BRICK_SIZE{1.0f, 0.5f};
constexpr int STEPS_PER_BATCH = 60; // 1 s of flight: a dozen bounces for an average ball
constexpr int BALL_LAYER = 9;
constexpr int BRICK_LAYER = 8;

struct Rect {
    glm::vec2 min;
    glm::vec2 max;
    bool Contains(const glm::vec2& p) const { return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y; }
};

// Does the segment a-b cross the open rectangle? (slab test)
bool SegmentHits(const glm::vec2& a, const glm::vec2& b, const Rect& r)
{
    float t0 = 0.0f;
    float t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (a[axis] <= r.min[axis] || a[axis] >= r.max[axis]) {
                return false;
            }
            continue;
        }
        float near = (r.min[axis] - a[axis]) / d[axis];
        float far = (r.max[axis] - a[axis]) / d[axis];
        if (near > far) {
            std::swap(near, far);
        }
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 >= t1) {
            return false;
        }
    }
    return true;
}

// Notes whether its ball met anything during the last step.
class ContactFlag : public Cloneable<ContactFlag> {
public:
    bool touched = false;
    void OnCollisionEnter(const Collision&) override { touched = true; }
};

// Bricks by 1 x 1 cell, so a step's path is checked against the few bricks near it.
class BrickGrid {
public:
    void Add(const Rect& r)
    {
        const int index = static_cast<int>(m_rects.size());
        m_rects.push_back(r);
        for (int cy = Cell(r.min.y, HALF_HEIGHT); cy <= Cell(r.max.y, HALF_HEIGHT); ++cy) {
            for (int cx = Cell(r.min.x, HALF_WIDTH); cx <= Cell(r.max.x, HALF_WIDTH); ++cx) {
                m_cells[Index(cx, cy)].push_back(index);
            }
        }
    }
    bool SegmentCrossesAny(const glm::vec2& a, const glm::vec2& b) const
    {
        const glm::vec2 lo = glm::min(a, b);
        const glm::vec2 hi = glm::max(a, b);
        for (int cy = Cell(lo.y, HALF_HEIGHT); cy <= Cell(hi.y, HALF_HEIGHT); ++cy) {
            for (int cx = Cell(lo.x, HALF_WIDTH); cx <= Cell(hi.x, HALF_WIDTH); ++cx) {
                for (int i : m_cells[Index(cx, cy)]) {
                    if (SegmentHits(a, b, m_rects[static_cast<std::size_t>(i)])) {
                        return true;
                    }
                }
            }
        }
        return false;
    }
    bool Inside(const glm::vec2& p) const
    {
        for (int i : m_cells[Index(Cell(p.x, HALF_WIDTH), Cell(p.y, HALF_HEIGHT))]) {
            if (m_rects[static_cast<std::size_t>(i)].Contains(p)) {
                return true;
            }
        }
        return false;
    }
    std::size_t size() const { return m_rects.size(); }

private:
    static constexpr int COLUMNS = static_cast<int>(2 * HALF_WIDTH) + 2;
    static constexpr int ROWS = static_cast<int>(2 * HALF_HEIGHT) + 2;
    static int Cell(float v, float half)
    {
        const int c = static_cast<int>(std::floor(v + half)) + 1;
        const int limit = static_cast<int>(2 * half) + 1;
        return c < 0 ? 0 : (c > limit ? limit : c);
    }
    static std::size_t Index(int cx, int cy) { return static_cast<std::size_t>(cy * COLUMNS + cx); }

    std::vector<Rect> m_rects;
    std::vector<std::vector<int>> m_cells = std::vector<std::vector<int>>(static_cast<std::size_t>(COLUMNS * ROWS));
};

void MakeFixedBox(Scene& scene, const std::string& name, const glm::vec2& at, const glm::vec2& size, int layer)
{
    GameObject& object = scene.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition({at.x, at.y, 0.0f});
    auto& box = object.AddComponent<BoxCollider>();
    box.size = {size.x, size.y, 1.0f};
    box.material = {0.0f, 1.0f};
}

int Run(int totalBalls, int batchSize)
{
    Runtime run;
    Scene& scene = run.activeScene();
    PhysicsWorld& physics = PhysicsWorld::Of(run);
    physics.IgnoreLayerCollision(BALL_LAYER, BALL_LAYER);

    // Walls, 1 unit wide, around the inner area.
    const float wx = HALF_WIDTH + WALL_WIDTH * 0.5f;
    const float wy = HALF_HEIGHT + WALL_WIDTH * 0.5f;
    const float longX = 2 * HALF_WIDTH + 2 * WALL_WIDTH;
    const float longY = 2 * HALF_HEIGHT + 2 * WALL_WIDTH;
    MakeFixedBox(scene, "left", {-wx, 0}, {WALL_WIDTH, longY}, 0);
    MakeFixedBox(scene, "right", {wx, 0}, {WALL_WIDTH, longY}, 0);
    MakeFixedBox(scene, "top", {0, wy}, {longX, WALL_WIDTH}, 0);
    MakeFixedBox(scene, "bottom", {0, -wy}, {longX, WALL_WIDTH}, 0);

    // Staggered rows: bricks 0.5 apart, so balls get between them and hit faces and corners from
    // every side; every fourth row is packed tight, with seams 0.02 wide.
    BrickGrid grid;
    int row = 0;
    for (float y = -6.5f; y <= 7.0f; y += 1.0f, ++row) {
        const bool packed = row % 4 == 3;
        const float pitch = packed ? BRICK_SIZE.x + 0.02f : BRICK_SIZE.x + 0.5f;
        const float shift = (row % 2 == 0) ? 0.0f : pitch * 0.5f;
        for (float x = -HALF_WIDTH + 0.3f + BRICK_SIZE.x * 0.5f + shift; x + BRICK_SIZE.x * 0.5f < HALF_WIDTH - 0.3f;
             x += pitch) {
            MakeFixedBox(scene, "brick", {x, y}, BRICK_SIZE, BRICK_LAYER);
            grid.Add({{x - BRICK_SIZE.x * 0.5f, y - BRICK_SIZE.y * 0.5f}, {x + BRICK_SIZE.x * 0.5f, y + BRICK_SIZE.y * 0.5f}});
        }
    }

    struct Ball {
        Rigidbody* body;
        ContactFlag* flag;
        float speed;
        glm::vec2 last;
        bool escaped;
        bool failed;
    };
    std::vector<Ball> balls;
    for (int i = 0; i < batchSize; ++i) {
        GameObject& object = scene.CreateObject("ball");
        object.SetLayer(BALL_LAYER);
        object.SetActive(false);
        Rigidbody& body = AddBallBody(object, BallBodyDef{BALL_RADIUS, Rigidbody::BodyType::Simulated});
        balls.push_back({&body, &object.AddComponent<ContactFlag>(), 0.0f, {}, false, false});
    }

    Random& random = run.random();
    const std::uint32_t notBalls = PhysicsWorld::ALL_LAYERS & ~(1u << BALL_LAYER);
    long escaped = 0;
    long passedThrough = 0;
    long inside = 0;
    long steps = 0;
    double stepSeconds = 0.0;
    const std::uint64_t contactsBefore = physics.contactEventCount();
    for (int fired = 0; fired < totalBalls; fired += batchSize) {
        const int count = std::min(batchSize, totalBalls - fired);
        for (int i = 0; i < batchSize; ++i) {
            Ball& ball = balls[static_cast<std::size_t>(i)];
            GameObject& object = ball.body->gameObject();
            if (i >= count) {
                object.SetActive(false);
                continue;
            }
            glm::vec2 at;
            do {
                at = {random.Range(-HALF_WIDTH + 0.2f, HALF_WIDTH - 0.2f), random.Range(-HALF_HEIGHT + 0.2f, HALF_HEIGHT - 0.2f)};
            } while (!physics.OverlapSphere({at.x, at.y, 0.0f}, BALL_RADIUS + 0.02f, notBalls).empty());
            const float angle = random.Range(0.0f, 6.2831853f);
            ball.speed = random.Range(MIN_SPEED, MAX_SPEED);
            object.SetActive(true);
            ball.body->SetPosition({at.x, at.y, 0.0f});
            ball.body->SetVelocity({std::cos(angle) * ball.speed, std::sin(angle) * ball.speed, 0.0f});
            ball.last = at;
            ball.escaped = ball.failed = false;
        }
        for (int s = 0; s < STEPS_PER_BATCH; ++s) {
            for (int i = 0; i < count; ++i) {
                Ball& ball = balls[static_cast<std::size_t>(i)];
                const glm::vec3 v = ball.body->velocity();
                const float length = glm::length(v);
                if (length > 1e-6f) {
                    ball.body->SetVelocity(v * (ball.speed / length));
                }
                ball.flag->touched = false;
            }
            const auto start = std::chrono::steady_clock::now();
            run.Frame(1.0 / 60.0);
            stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++steps;
            for (int i = 0; i < count; ++i) {
                Ball& ball = balls[static_cast<std::size_t>(i)];
                const glm::vec3 p3 = ball.body->position();
                const glm::vec2 p(p3.x, p3.y);
                if (!ball.escaped && (std::abs(p.x) > HALF_WIDTH || std::abs(p.y) > HALF_HEIGHT)) {
                    ball.escaped = true;
                    ++escaped;
                }
                if (!ball.failed) {
                    if (!ball.flag->touched && grid.SegmentCrossesAny(ball.last, p)) {
                        ball.failed = true;
                        ++passedThrough;
                    } else if (grid.Inside(p)) {
                        ball.failed = true;
                        ++inside;
                    }
                }
                ball.last = p;
            }
        }
    }
    const std::uint64_t contacts = physics.contactEventCount() - contactsBefore;
    std::printf("balls=%d batch=%d bricks=%zu steps=%ld contacts=%llu\n", totalBalls, batchSize, grid.size(), steps,
                static_cast<unsigned long long>(contacts));
    std::printf("escaped=%ld passed_through=%ld\n", escaped, passedThrough);
    std::printf("inside=%ld\n", inside);
    std::printf("physics_us_per_step=%.1f (%d balls in flight)\n", stepSeconds / static_cast<double>(steps) * 1e6,
                batchSize);
    return escaped == 0 && passedThrough == 0 && inside == 0 ? 0 : 1;
}

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    const int balls = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int batch = argc > 2 ? std::atoi(argv[2]) : 50;
    if (balls <= 0 || batch <= 0) {
        std::fprintf(stderr, "usage: kelvane_bench_tunnelling [balls > 0] [batch > 0]\n");
        return 2;
    }
    return kelvane::Run(balls, batch);
}
