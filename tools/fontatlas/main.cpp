// kelvane_fontatlas FONT ATLAS: renders the distance-field atlas of FONT for the game's character set and
// writes it to ATLAS, where the game looks for it beside the font.
#include <cstdio>
#include <string>

#include "platform/objects/Log.h"
#include "platform/text/Font.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane_fontatlas FONT ATLAS\n");
        return 2;
    }
    kelvane::Log::SetStderrLevel(kelvane::LogLevel::Warning); // the build's progress lines stay clean
    kelvane::Font font;
    if (!font.Load(argv[1]) || !font.SaveAtlas(argv[2])) {
        std::fprintf(stderr, "kelvane_fontatlas: no atlas written for %s\n", argv[1]);
        return 1;
    }
    return 0;
}
