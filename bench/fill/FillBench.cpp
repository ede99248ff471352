// What covering the whole view once costs this GL driver at 1080x1920, by the kind of layer: a window on
// SDL's offscreen driver (Mesa llvmpipe here), CPU time of the whole process (every rasteriser thread)
// per frame, each frame cleared, drawn, finished with glFinish and swapped, over 50 frames after 10 warm
// ones. Each row is one full-view quad per frame (or as many as it says), printed in ms and as a
// multiple of the empty frame (clear and swap only). It tells what a look costs before it is built: the
// frame benchmark (bench_render) sees only the sum of a level's layers.
//
//     build/bin/kelvane_bench_fill
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/support/BenchClock.h"
#include "bench/support/OffscreenWindow.h"

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int FRAMES = 50;
constexpr int WARM_FRAMES = 10;
constexpr int TEXTURE_SIZE = 1024;

const char* const VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform float uUvScale;
out vec2 vUv;
void main() {
    vUv = (aPosition * 0.5 + 0.5) * uUvScale;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

const char* const FLAT = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.2, 0.3, 0.5, 0.5); }
)";

const char* const TEXTURED = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vec4(0.9, 0.9, 1.0, 1.0); }
)";

// A base and two layers adding their light, each with its own coordinates, in one pass.
const char* const THREE_TEXTURES = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv);
    vec4 a = texture(uTexture, vUv * 1.3 + 0.1);
    vec4 b = texture(uTexture, vUv * 0.7 + 0.3);
    fragColor = vec4(base.rgb + a.rgb * a.a + b.rgb * b.a, 1.0);
}
)";

GLuint Link(const char* fragment)
{
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] : {std::pair{GL_VERTEX_SHADER, VERTEX}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

struct Layer {
    GLuint program = 0;
    bool blend = false;   // added light (src alpha, one)
    GLint filter = GL_LINEAR;
    float uvScale = 1.0f; // below 1: the texture magnified on the screen
};

double CpuMsPerFrame(SDL_Window* window, const std::vector<Layer>& layers)
{
    double start = 0.0;
    for (int frame = -WARM_FRAMES; frame < FRAMES; ++frame) {
        if (frame == 0) {
            start = kelvane::bench::ProcessCpuSeconds();
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Layer& layer : layers) {
            glUseProgram(layer.program);
            glUniform1f(glGetUniformLocation(layer.program, "uUvScale"), layer.uvScale);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, layer.filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, layer.filter);
            if (layer.blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            } else {
                glDisable(GL_BLEND);
            }
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
        SDL_GL_SwapWindow(window);
    }
    return (kelvane::bench::ProcessCpuSeconds() - start) * 1000.0 / FRAMES;
}

} // namespace

int main()
{
    SDL_Window* window = kelvane::bench::OpenOffscreenWindow("kelvane_bench_fill", WIDTH, HEIGHT);
    if (!window) {
        return 1;
    }
    GLuint vao = 0;
    GLuint vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const float quad[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // Noise, so that no texel repeats its neighbour; repeating, without mipmaps (as the level's layers
    // are sampled when magnified).
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(TEXTURE_SIZE) * TEXTURE_SIZE);
    std::uint32_t seed = 12345u;
    for (std::uint32_t& texel : texels) {
        seed = seed * 1664525u + 1013904223u;
        texel = seed;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TEXTURE_SIZE, TEXTURE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    const GLuint flat = Link(FLAT);
    const GLuint textured = Link(TEXTURED);
    const GLuint threeTextures = Link(THREE_TEXTURES);
    std::printf("fill benchmark: %dx%d on %s; process CPU ms per frame (all threads, glFinish and swap per frame)\n",
                WIDTH, HEIGHT, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const double empty = CpuMsPerFrame(window, {});
    const auto row = [&](const char* name, const std::vector<Layer>& layers) {
        const double ms = CpuMsPerFrame(window, layers);
        std::printf("  %-58s %7.2f ms  %6.2fx empty\n", name, ms, ms / empty);
    };
    std::printf("  %-58s %7.2f ms  %6.2fx empty\n", "empty frame: clear and swap", empty, 1.0);
    row("flat colour, opaque", {{flat}});
    row("flat colour, light added", {{flat, true}});
    row("texture, bilinear, opaque", {{textured}});
    row("texture, bilinear, light added", {{textured, true}});
    row("texture, nearest, opaque", {{textured, false, GL_NEAREST}});
    row("texture, bilinear, magnified twice", {{textured, false, GL_LINEAR, 0.5f}});
    row("three textured layers, one after another (base, two added)",
        {{textured}, {textured, true}, {textured, true}});
    row("three textures in one pass", {{threeTextures}});
    return 0;
}
