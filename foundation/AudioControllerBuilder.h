#pragma once

namespace kelvane {

class AudioController;
class Scene;

// Makes the run's AudioController in `scene` with its configuration from the data folder: the tuning in
// "audio.json" and the clips the content tools generate (effects named after their GameSound,
// "<effectsFolder>/OnHitBrick.wav"; combo voices "<comboVoicesFolder>/combo_00.wav" and on). Each
// entry of "levelMusicTracks" is the track of `levelsPerTrack` consecutive levels (one per world).
// A missing or broken file is logged and leaves that part empty; the controller warns of missing clips.
// When the run already has its controller, that one is returned and nothing is made.
AudioController& BuildAudioController(Scene& scene);

} // namespace kelvane
