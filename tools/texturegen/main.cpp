// The game's level backgrounds, painted from nothing but code and data/backgrounds.json at build time.
//
//   kelvane_texturegen LOOKS_JSON OUT_DIR   every layer of every world as PNG, under OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BackgroundLooks.h"
#include "BackgroundPainter.h"

using namespace kelvane::texturegen;

// Returns 2 when the arguments or the looks cannot be used, 1 when some texture was not written,
// else 0. PaintAll paints the whole set before the first file is written, so all images are in
// memory at once.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane_texturegen LOOKS_JSON OUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kelvane_texturegen: cannot read %s\n", argv[1]);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    BackgroundLooks looks;
    std::string error;
    if (!ParseLooks(text.str(), looks, error)) {
        std::fprintf(stderr, "kelvane_texturegen: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    const std::filesystem::path outDir = argv[2];
    int failures = 0;
    for (const PaintedTexture& painted : PaintAll(looks)) {
        // The texture name has to be relative: joining an absolute path would replace outDir.
        const std::filesystem::path path = outDir / painted.texture;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // A failed file is counted and the loop goes on, so one run reports every texture that
        // could not be written.
        if (ec || !painted.image.WritePng(path.string())) {
            std::fprintf(stderr, "kelvane_texturegen: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
