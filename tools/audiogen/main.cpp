// The game's sound effects and music, made from nothing but code at build time.
//
//   kelvane_audiogen effects OUT_DIR   one WAV per GameSound, named after it
//   kelvane_audiogen music OUT_DIR     one WAV loop per track (the build turns them into Ogg)
//   kelvane_audiogen powerups OUT_DIR  the power-ups' pickup sounds
#include <cstdio>
#include <string>

#include "Effects.h"
#include "Music.h"
#include "WavFile.h"

using namespace kelvane::audiogen;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane_audiogen effects|powerups|music OUT_DIR\n");
        return 2;
    }
    const std::string what = argv[1];
    const std::string outDir = argv[2];
    int failures = 0;
    auto write = [&](const std::string& name, const Buffer& buffer) {
        const std::string path = outDir + "/" + name + ".wav";
        if (!WriteWav(path, buffer)) {
            std::fprintf(stderr, "kelvane_audiogen: cannot write %s\n", path.c_str());
            ++failures;
        }
    };
    if (what == "effects") {
        for (const EffectRecipe& recipe : EffectRecipes()) {
            Buffer buffer;
            buffer.samples = recipe.render();
            write(recipe.name, buffer);
        }
    } else if (what == "powerups") {
        for (const EffectRecipe& recipe : PowerUpPickupRecipes()) {
            Buffer buffer;
            buffer.samples = recipe.render();
            write(recipe.name, buffer);
        }
    } else if (what == "music") {
        for (const TrackRecipe& recipe : TrackSpecs()) {
            write(recipe.name, RenderTrack(recipe));
        }
    } else {
        std::fprintf(stderr, "kelvane_audiogen: unknown kind %s\n", what.c_str());
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
