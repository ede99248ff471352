/*
 * Picks one world's look from a configured list, writes it into four shared materials and the
 * child star particles, and moves those children between three speed modes as the shown ball speed
 * rate changes. Awake collects the children once and then calls LoadWorld, which walks the
 * collected lists, so the layers have to hang below the object before it wakes. Rate changes
 * arrive through an event that is subscribed only while the component is enabled. SetSpeedMode
 * then applies the new mode to streams, sheets, scrollers and sound together.
 */
#include "play/LevelBackground.h"

#include "core/GameManager.h"
#include "foundation/PlaySession.h"
#include "foundation/AudioController.h"
#include "foundation/EventHandler.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Log.h"
#include "play/BackgroundScroller.h"
#include "play/BackgroundScrollerParticles.h"
#include "play/BallSpeed.h"

namespace kelvane {

namespace {

void PlayAll(const std::vector<Ref<ParticleSystem>>& layers)
{
    for (const Ref<ParticleSystem>& layer : layers) {
        // An entry that no longer resolves to a particle system is skipped, so one missing layer
        // does not keep the others from playing.
        if (ParticleSystem* p = layer.get()) {
            p->Play();
        }
    }
}

void StopAll(const std::vector<Ref<ParticleSystem>>& layers)
{
    for (const Ref<ParticleSystem>& layer : layers) {
        if (ParticleSystem* p = layer.get()) {
            p->Stop();
        }
    }
}

// A missing texture of the world takes the default's; still missing, it is logged and the layer stays out.
void Fill(std::string& texture, const std::string& fallback, const char* layer, int worldId)
{
    if (texture.empty()) {
        texture = fallback;
    }
    if (texture.empty()) {
        Log::Error(std::string("[LevelBackground] ") + layer + " texture is null! World: " + std::to_string(worldId));
    }
}

} // namespace

// A copy (a template's instance) keeps the configuration; it finds its own layers when it wakes.
LevelBackground::LevelBackground(const LevelBackground& other)
    : Singleton<LevelBackground>(other), star3dLayers(other.star3dLayers),
      star3dMaxSpeedLayers(other.star3dMaxSpeedLayers), bottomLayer(other.bottomLayer), starLayers(other.starLayers),
      starLayersB(other.starLayersB), topLayer(other.topLayer), defaultConfiguration(other.defaultConfiguration),
      worldConfigurations(other.worldConfigurations)
{
}

void LevelBackground::Awake()
{
    m_speedMode = SpeedMode::Slow;
    // The authored start size is stored beside each system because LoadWorld overwrites startSize
    // and needs the original to scale from.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        m_particleSystems.push_back({p->refAs<ParticleSystem>(), p->startSize});
    }
    for (BackgroundScrollerParticles* sheet : gameObject().GetComponentsInChildren<BackgroundScrollerParticles>()) {
        m_sheets.push_back(sheet->refAs<BackgroundScrollerParticles>());
    }
    for (BackgroundScroller* scroller : gameObject().GetComponentsInChildren<BackgroundScroller>()) {
        m_scrollers.push_back(scroller->refAs<BackgroundScroller>());
    }
    // Has to come last: with the lists still empty, no particle would get the world's rotation and
    // size and no scroller would be told to refresh.
    LoadWorld(GameManager::CurrentWorldId());
}

void LevelBackground::OnEnable() { EventHandler::OnSpeedChange.Subscribe(this, &LevelBackground::OnSpeedChange); }

// The mode stays as it was while disabled; the next announced change after enabling brings it up
// to date.
void LevelBackground::OnDisable() { EventHandler::OnSpeedChange.Unsubscribe(this, &LevelBackground::OnSpeedChange); }

void LevelBackground::LoadWorld(int id)
{
    if (worldConfigurations.empty()) {
        Log::Warning("[LevelBackground] No world configurations; world " + std::to_string(id) +
                     " uses the default configuration");
        m_configuration = defaultConfiguration;
    } else {
        // Worlds count from 1 and the list repeats; a world below 1 still lands inside the list.
        const int count = static_cast<int>(worldConfigurations.size());
        // With 5 worlds, id 7 gives (6 % 5 + 5) % 5 = 1, the second entry. For id 0 the first
        // remainder is -1, since C++ keeps the sign, and adding count turns it into 4, the last
        // entry.
        const int index = ((id - 1) % count + count) % count;
        m_configuration = worldConfigurations[static_cast<std::size_t>(index)];
    }
    Fill(m_configuration.bottom, defaultConfiguration.bottom, "bottom", id);
    Fill(m_configuration.star, defaultConfiguration.star, "star", id);
    Fill(m_configuration.starB, defaultConfiguration.star, "starB", id);
    Fill(m_configuration.top, defaultConfiguration.top, "top", id);

    bottomLayer.texture = m_configuration.bottom;
    starLayers.texture = m_configuration.star;
    starLayersB.texture = m_configuration.starB;
    topLayer.texture = m_configuration.top;

    // From the sizes the particles were made with, so loading another world never multiplies twice.
    for (const AuthoredStars& stars : m_particleSystems) {
        if (ParticleSystem* p = stars.particles.get()) {
            p->startRotation = m_configuration.starRotation;
            // Authored sizes of 0.18 to 0.42 with a multiplier of 2 become 0.36 to 0.84, and
            // loading the same world again gives the same range.
            p->startSize = MinMax(stars.startSize.min * m_configuration.starSizeMultiplier,
                                  stars.startSize.max * m_configuration.starSizeMultiplier);
        }
    }
    // Must follow the four texture assignments above, since the refresh is what tells the
    // scrollers that their materials changed.
    for (const Ref<BackgroundScroller>& scroller : m_scrollers) {
        if (BackgroundScroller* s = scroller.get()) {
            s->RefreshTexture();
        }
    }
}

LevelBackground::SpeedMode LevelBackground::ModeForRate(int rate)
{
    // Tested from the top down: rates 6 to 8 are Medium, 9 and above Max, and whatever is below 6
    // is Slow.
    if (rate >= BallSpeed::SPEED_RATE_MAX) {
        return SpeedMode::Max;
    }
    return rate >= SPEED_RATE_MEDIUM_SPEED ? SpeedMode::Medium : SpeedMode::Slow;
}

void LevelBackground::OnSpeedChange()
{
    // The rate the player is shown (the in-level interface's speed bar, which announced the change).
    SetSpeedMode(ModeForRate(PlaySession::Current().speedRate));
}

float LevelBackground::ScrollMultiplier() const
{
    switch (m_speedMode) {
    case SpeedMode::Medium:
        return BACKGROUND_SCROLLING_SPEED_MULTIPLIER_MEDIUM;
    case SpeedMode::Max:
        return BACKGROUND_SCROLLING_SPEED_MULTIPLIER_MAX;
    case SpeedMode::Slow:
        break;
    }
    return BACKGROUND_SCROLLING_SPEED_MULTIPLIER_SLOW;
}

void LevelBackground::SetSpeedMode(SpeedMode mode)
{
    // A change within one mode, such as rate 6 to 7, ends here, so the sound is not repeated.
    // Awake sets Slow directly, so a first call with Slow applies nothing either.
    if (mode == m_speedMode) {
        return;
    }
    m_speedMode = mode;
    // Without an audio controller the mode still changes, only silently.
    AudioController* audio = AudioController::IsInstanced() ? AudioController::instance() : nullptr;
    switch (mode) {
    case SpeedMode::Medium:
        // The other mode's stream is stopped whatever the previous mode was, so a rise from Slow
        // and a drop from Max need no separate handling. Both play the Medium sound.
        StopAll(star3dMaxSpeedLayers);
        PlayAll(star3dLayers);
        if (audio) {
            audio->Play(GameSound::OnReachMediumSpeed);
        }
        break;
    case SpeedMode::Max:
        StopAll(star3dLayers);
        PlayAll(star3dMaxSpeedLayers);
        if (audio) {
            audio->Play(GameSound::OnReachMaxSpeed);
        }
        break;
    case SpeedMode::Slow:
        StopAll(star3dLayers);
        StopAll(star3dMaxSpeedLayers);
        break;
    }
    for (const Ref<BackgroundScrollerParticles>& sheet : m_sheets) {
        if (BackgroundScrollerParticles* s = sheet.get()) {
            if (mode == SpeedMode::Slow) {
                s->Show();
            } else {
                s->Hide();
            }
        }
    }
    // Reads m_speedMode, so the assignment above has to come before this call.
    const float multiplier = ScrollMultiplier();
    for (const Ref<BackgroundScroller>& scroller : m_scrollers) {
        if (BackgroundScroller* s = scroller.get()) {
            s->SetSpeedMultiplier(multiplier);
        }
    }
}

} // namespace kelvane
