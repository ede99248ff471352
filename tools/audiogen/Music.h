#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Synth.h"

namespace kelvane::audiogen {

// One loop of music: a chord per bar over a steady beat, played by pad, bass, arpeggio, lead and drums.
struct TrackRecipe {
    const char* name;     // file name without extension
    double bpm;
    int beatsPerBar;
    std::vector<int> roots;  // MIDI root of each bar's chord
    std::vector<bool> minor; // whether each bar's chord is minor
    int scaleRoot;           // MIDI note of the key, for the lead's passing notes
    bool minorKey;
    std::uint32_t seed;      // the lead's melody
    float drums;             // 0 none .. 1 full kit
    float lead;              // 0 none .. 1
    bool fourOnTheFloor;
    int arpeggioSteps;       // notes per beat of the arpeggio (0 for none)
    float padBrightness;     // low-pass of the pad, Hz
};

// The menu, one track per world and the level-cleared jingle.
const std::vector<TrackRecipe>& TrackSpecs();

// Stereo, exactly a whole number of bars long; the end runs straight into the beginning, tails
// included, so the clip loops without a seam.
Buffer RenderTrack(const TrackRecipe& recipe);

} // namespace kelvane::audiogen
