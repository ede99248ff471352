/*
 * Adds a particle system to an object and fills in a common spark look, then returns it so that
 * the caller can change single settings afterwards.
 */
#include "core/SparkBurst.h"

#include "platform/objects/GameObject.h"

namespace kelvane {

ParticleSystem& AddSparkBurst(GameObject& object, int count, MinMax speed, MinMax lifetime, MinMax size, glm::vec4 color,
                              std::string_view sortingLayer, int sortingOrder)
{
    auto& particles = object.AddComponent<ParticleSystem>();
    particles.duration = 0.1f;
    particles.rateOverTime = 0.0f;
    // One burst at time 0 with equal lower and upper counts gives exactly the requested number of
    // particles; the zero rate above adds none.
    particles.bursts = {{0.0f, count, count}};
    particles.shape = ParticleSystem::Shape::Circle;
    particles.shapeRadius = 0.05f;
    particles.startSpeed = speed;
    particles.startLifetime = lifetime;
    particles.startSize = size;
    particles.startColor = color;
    particles.drag = 3.0f;
    particles.sizeOverLifetimeEnabled = true;
    particles.sizeAtStart = 1.0f;
    particles.sizeAtEnd = 0.2f;
    particles.colorOverLifetimeEnabled = true;
    // Pairs of alpha and time: opaque at birth, transparent at the end.
    particles.colorOverLifetime.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    particles.ownMaterial.texture = "shape:Glow";
    particles.ownMaterial.additive = true;
    particles.SetSortingLayerName(sortingLayer);
    particles.sortingOrder = sortingOrder;
    return particles;
}

} // namespace kelvane
