#pragma once
#include <memory>
#include <string>

namespace kelvane {

class Runtime;

// An off-screen colour target (with depth) that cameras can draw into and materials can show by name.
// The back-end makes the GPU side on first use.
class RenderTexture {
public:
    RenderTexture(std::string name, int width, int height) : m_name(std::move(name)), m_width(width), m_height(height) {}

    // Makes one and registers it with the run under its name (a second one of that name replaces it).
    static std::shared_ptr<RenderTexture> Create(Runtime& run, std::string name, int width, int height);

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::string m_name;
    int m_width;
    int m_height;
};

} // namespace kelvane
