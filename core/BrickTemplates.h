#pragma once
#include <glm/vec3.hpp>

namespace kelvane {

class GameObject;
class TemplateLibrary;

// The brick prototypes the presets of data/bricks.json name, and what goes with them: their particle
// effects, the fragments of a 3D brick and the boundary wall. A brick is a box collider of BRICK_SIZE on
// the object tagged "Brick" (with a kinematic body for a moving brick) and its drawn mesh as the first
// child "Mesh"; the look of each kind belongs to its component and the renderer.
class BrickTemplates {
public:
    static constexpr glm::vec3 BRICK_SIZE{1.0f, 0.5f, 0.5f}; // world units at scale 1
    static constexpr int FRAGMENT_COLUMNS = 3;
    static constexpr int FRAGMENT_ROWS = 2;

    static constexpr const char* BRICK_3D = "Brick3D";
    static constexpr const char* BRICK_UNBREAKABLE = "BrickUnbreakable";
    static constexpr const char* BRICK_EXPLOSIVE = "BrickExplosive";
    static constexpr const char* BRICK_SWITCH = "BrickSwitch";
    static constexpr const char* BRICK_NEON = "BrickNeon";
    static constexpr const char* DYNAMIC_SUFFIX = "Dynamic";
    static constexpr const char* FRAGMENTS = "BrickFragments";
    static constexpr const char* DESTROY_PARTICLES = "BrickDestroyParticles";
    static constexpr const char* EXPLOSION_PARTICLES = "BrickExplosionParticles";
    static constexpr const char* NEON_DESTROY_PARTICLES = "BrickNeonDestroyParticles";
    static constexpr const char* IMMUNE_HIT_PARTICLES = "BrickImmuneHitParticles";
    static constexpr const char* INVISIBLE_HIT_PARTICLES = "BrickInvisibleHitParticles";
    // A brick a fireball destroys bursts into these instead of its own colours.
    static constexpr const char* FIREBALL_HIT_PARTICLES = "BrickFireballHitParticles";
    static constexpr const char* BOUNDARY_WALL = "BoundaryWall";

    BrickTemplates() = delete;

    // Registers every builder (once per run).
    static void Register(TemplateLibrary& templates);
};

} // namespace kelvane
