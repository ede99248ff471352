#pragma once
#include <string>

namespace kelvane {

class Runtime;

// A background layer's texture as its quad needs it: whether the data folder has it, and its width over
// its height (1 when it is missing, so the layer's texture scale stays plain).
struct BackgroundTexture {
    bool found = false;
    float aspect = 1.0f;

    static BackgroundTexture Of(const Runtime& run, const std::string& texture);
};

} // namespace kelvane
