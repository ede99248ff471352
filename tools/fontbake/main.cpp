// kelvane_fontbake: renders the game's distance-field font atlas once, at build time, into the file the
// game reads at start instead of rendering it again.
//
//   kelvane_fontbake FONT.ttf OUT.sdf
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/text/Font.h"

int main(int argc, char** argv)
{
    using namespace kelvane;
    if (argc != 3) {
        std::fputs("usage: kelvane_fontbake FONT.ttf OUT.sdf\n", stderr);
        return 2;
    }
    Font font;
    if (!font.Load(argv[1])) {
        std::fprintf(stderr, "kelvane_fontbake: cannot render %s\n", argv[1]);
        return 1;
    }
    const std::string baked = font.SaveBaked();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(baked.data(), static_cast<std::streamsize>(baked.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kelvane_fontbake: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
