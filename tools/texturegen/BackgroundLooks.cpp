/*
 * Turns the JSON description of the background layers into filled-in look structs. ParseLooks
 * walks the document and hands each layer object to its reader, which overwrites only the fields
 * whose keys are present; the rest keep the defaults from the header. Each world is then checked
 * as a whole before it joins the list. Errors deeper down are thrown as exceptions, and ParseLooks
 * turns them into its false result and message.
 */
#include "BackgroundLooks.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace kelvane::texturegen {

namespace {

using Json = nlohmann::json;

// Maps each two-digit pair to 0..1, so #FF8000 gives 1, 0.502, 0. The length test turns away short
// forms such as #FFF and trailing text, which sscanf alone would ignore.
glm::vec3 Colour(const std::string& hex)
{
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    if (hex.size() != 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b) != 3) {
        throw std::runtime_error("not a #RRGGBB colour: " + hex);
    }
    return glm::vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / 255.0f;
}

// A missing key leaves the default alone, but a key with a value of the wrong type, null included,
// throws.
template <class T>
void Read(const Json& object, const char* key, T& value)
{
    if (object.contains(key)) {
        value = object.at(key).get<T>();
    }
}

void ReadColour(const Json& object, const char* key, glm::vec3& value)
{
    if (object.contains(key)) {
        value = Colour(object.at(key).get<std::string>());
    }
}

void ReadColours(const Json& object, const char* key, std::vector<glm::vec3>& value)
{
    if (object.contains(key)) {
        // A given list replaces the old one instead of adding to it, so an empty array leaves no
        // colours.
        value.clear();
        for (const Json& c : object.at(key)) {
            value.push_back(Colour(c.get<std::string>()));
        }
    }
}

void ReadBottom(const Json& j, BottomLook& b)
{
    Read(j, "texture", b.texture);
    Read(j, "size", b.size);
    ReadColour(j, "gradientTop", b.gradientTop);
    ReadColour(j, "gradientBottom", b.gradientBottom);
    ReadColours(j, "nebula", b.nebula);
    Read(j, "nebulaStrength", b.nebulaStrength);
    Read(j, "nebulaPeriod", b.nebulaPeriod);
    Read(j, "octaves", b.octaves);
    Read(j, "warp", b.warp);
    Read(j, "threshold", b.threshold);
    Read(j, "contrast", b.contrast);
}

void ReadStars(const Json& j, StarsLook& s)
{
    Read(j, "texture", s.texture);
    Read(j, "size", s.size);
    Read(j, "count", s.count);
    Read(j, "minRadius", s.minRadius);
    Read(j, "maxRadius", s.maxRadius);
    Read(j, "sizePower", s.sizePower);
    Read(j, "brightness", s.brightness);
    ReadColours(j, "colors", s.colors);
    Read(j, "spikeShare", s.spikeShare);
    Read(j, "spikeLength", s.spikeLength);
    Read(j, "clustering", s.clustering);
    Read(j, "clusterPeriod", s.clusterPeriod);
}

void ReadDust(const Json& j, DustLook& d)
{
    Read(j, "texture", d.texture);
    Read(j, "size", d.size);
    ReadColour(j, "color", d.color);
    Read(j, "alpha", d.alpha);
    Read(j, "period", d.period);
    Read(j, "octaves", d.octaves);
    Read(j, "threshold", d.threshold);
}

// Returns the first fault found, or an empty string. It has to run after all four layers are read:
// an omitted size passes on its default, while an omitted texture name is still empty here and is
// refused.
std::string Check(const WorldLook& w)
{
    auto size = [](int s) { return s >= 16 && s <= 4096; };
    if (!size(w.bottom.size) || !size(w.star.size) || !size(w.starB.size) || !size(w.top.size)) {
        return "a texture size is outside 16..4096";
    }
    if (w.bottom.nebulaPeriod < 1 || w.top.period < 1 || w.star.clusterPeriod < 1 || w.starB.clusterPeriod < 1) {
        return "a period is below 1";
    }
    if (w.bottom.texture.empty() || w.star.texture.empty() || w.starB.texture.empty() || w.top.texture.empty()) {
        return "a layer has no texture name";
    }
    return {};
}

} // namespace

// Clears `looks` first and fills it as it goes, so after a false result it may hold the worlds
// read before the fault; use it only on true.
bool ParseLooks(const std::string& text, BackgroundLooks& looks, std::string& error)
{
    looks = {};
    std::vector<WorldLook>& out = looks.worlds;
    try {
        const Json root = Json::parse(text);
        const Json& sparkle = root.at("sparkle");
        Read(sparkle, "texture", looks.sparkle.texture);
        Read(sparkle, "size", looks.sparkle.size);
        if (looks.sparkle.texture.empty() || looks.sparkle.size < 8 || looks.sparkle.size > 512) {
            error = "the sparkle needs a texture name and a size of 8..512";
            return false;
        }
        for (const Json& j : root.at("worlds")) {
            // A fresh struct for each world, so keys left out fall back to the defaults and not to
            // the previous world's values.
            WorldLook w;
            Read(j, "name", w.name);
            Read(j, "seed", w.seed);
            ReadBottom(j.at("bottom"), w.bottom);
            ReadStars(j.at("star"), w.star);
            ReadStars(j.at("starB"), w.starB);
            ReadDust(j.at("top"), w.top);
            if (std::string fault = Check(w); !fault.empty()) {
                error = "world '" + w.name + "': " + fault;
                return false;
            }
            out.push_back(std::move(w));
        }
    } catch (const std::exception& e) {
        // Malformed JSON, a missing layer, a wrong type and a bad colour all arrive here.
        error = e.what();
        return false;
    }
    return true;
}

} // namespace kelvane::texturegen
