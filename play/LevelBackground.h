#pragma once
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/objects/Ref.h"

namespace kelvane {

class BackgroundScroller;
class BackgroundScrollerParticles;

// The space behind the play field, one per play scene: dresses the layers below it with the current
// world's textures, and follows the ball speed with three speed modes. Faster modes tilt the star sheets
// away, start streams of stars flying at the player and scroll every layer faster.
//
// The layers are its children: BackgroundScroller quads drawing the four materials, star sheets
// (BackgroundScrollerParticles) and the 3D star layers. Which exist, and how, is scene data
// (LevelBackgroundBuilder); this class finds them when it wakes.
class LevelBackground : public Singleton<LevelBackground> {
public:
    enum class SpeedMode : int { Slow = 0, Medium = 1, Max = 2 };

    // Speed rate from which the mode is at least Medium; at the top rate (9) it is Max.
    static constexpr int SPEED_RATE_MEDIUM_SPEED = 6;
    static constexpr float BACKGROUND_SCROLLING_SPEED_MULTIPLIER_SLOW = 1.0f;
    static constexpr float BACKGROUND_SCROLLING_SPEED_MULTIPLIER_MEDIUM = 2.0f;
    static constexpr float BACKGROUND_SCROLLING_SPEED_MULTIPLIER_MAX = 4.0f;

    // One world's look: the layers' textures (names under the data folder; empty for none) and how its
    // stars are drawn.
    struct WorldConfiguration {
        std::string bottom;
        std::string star;
        std::string starB;
        std::string top;
        float starRotation = -45.0f;   // degrees, every star particle's start rotation
        float starSizeMultiplier = 1.0f; // times the particles' authored start sizes
    };

    std::vector<Ref<ParticleSystem>> star3dLayers;         // play in Medium
    std::vector<Ref<ParticleSystem>> star3dMaxSpeedLayers; // play in Max
    // The layers' shared materials; the quads draw them and LoadWorld sets their textures.
    Material bottomLayer;
    Material starLayers;
    Material starLayersB;
    Material topLayer;
    WorldConfiguration defaultConfiguration;
    // Worlds from 1 in order; the list repeats past its end.
    std::vector<WorldConfiguration> worldConfigurations;

    LevelBackground() = default;
    LevelBackground(const LevelBackground& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Dresses the layers for world `id` (from 1): its configuration with the default's textures where it
    // has none, the star particles' rotation and sizes. Done when the background wakes, for the world
    // being played.
    void LoadWorld(int id);

    // The mode for a ball speed rate (1 to 9).
    static SpeedMode ModeForRate(int rate);
    // Switches the star layers, the sheets, the sound and the scroll speed to `mode`; the current mode
    // again changes nothing.
    void SetSpeedMode(SpeedMode mode);
    SpeedMode speedMode() const { return m_speedMode; }
    const WorldConfiguration& currentConfiguration() const { return m_configuration; }

private:
    // EventHandler::OnSpeedChange: the shown speed rate changed.
    void OnSpeedChange();
    float ScrollMultiplier() const;

    struct AuthoredStars {
        Ref<ParticleSystem> particles;
        MinMax startSize;
    };

    WorldConfiguration m_configuration;
    std::vector<AuthoredStars> m_particleSystems;
    std::vector<Ref<BackgroundScrollerParticles>> m_sheets;
    std::vector<Ref<BackgroundScroller>> m_scrollers;
    SpeedMode m_speedMode = SpeedMode::Slow;
};

} // namespace kelvane
