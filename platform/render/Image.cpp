/*
 * Reads and writes image files through the stb libraries, whose function bodies are compiled into
 * this source by the two IMPLEMENTATION macros; defining them in a second source would duplicate
 * those symbols at link time. Decoding converts to four channels, so the other methods can count
 * on 4 bytes per pixel and rows of width * 4 bytes.
 */
#include "platform/render/Image.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/objects/Log.h"

namespace kelvane {

glm::vec4 Image::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return glm::vec4(0.0f);
    }
    // Widened before multiplying so large images do not overflow int. At width 10, pixel (3, 2)
    // starts at byte (2 * 10 + 3) * 4 = 92. The buffer must hold width * height * 4 bytes.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool Image::WritePng(const std::string& path) const
{
    if (empty()) {
        Log::Error("[Image] Nothing to write to " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        Log::Error("[Image] Cannot write " + path);
        return false;
    }
    return true;
}

bool Image::EncodePng(std::string& out) const
{
    out.clear();
    if (empty()) {
        Log::Error("[Image] Nothing to encode");
        return false;
    }
    // Captures nothing, so that it converts to the plain function pointer stb takes; the string
    // travels as the context pointer.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &out, width, height, 4, pixels.data(), width * 4) == 0) {
        Log::Error("[Image] Cannot encode the image as PNG");
        // Drops bytes already appended, so a failure leaves no partial PNG.
        out.clear();
        return false;
    }
    return true;
}

bool Image::Load(const std::string& path, Image& out)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument asks for RGBA whatever the file holds; `channels` receives the file's own
    // count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("[Image] Cannot read " + path + ": " + stbi_failure_reason());
        return false;
    }
    // Reached only after a successful decode, so a failed load leaves `out` as it was.
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool Image::ReadSize(const std::string& path, int& width, int& height)
{
    int channels = 0;
    return stbi_info(path.c_str(), &width, &height, &channels) != 0 && width > 0 && height > 0;
}

} // namespace kelvane
