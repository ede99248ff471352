#pragma once
#include <string>

namespace kelvane {

// What kind of brick a catalogue `type` names. Set in the play scene's data (data/bricks.json).
struct BrickPreset {
    // The preset the game manager counts explosive bricks by.
    static constexpr const char* EXPLOSIVE = "Explosive";

    std::string name;            // unique; the first preset of the table is the default, used for ""
    std::string staticTemplate;  // template of bricks that do not move; also gives the brick size
    std::string dynamicTemplate; // template of moving bricks (a rigid body with the mesh as first child)
    bool breakable = true;
    bool invisible = false;
    bool supportsMultipleLives = true; // a `colors` array (one life per colour) is allowed
    bool mustHaveMultipleColors = false; // a single `color` is refused
};

} // namespace kelvane
