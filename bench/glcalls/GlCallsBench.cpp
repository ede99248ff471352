// What the GL driver allocates for each kind of call the renderer makes: a window on SDL's offscreen
// driver (Mesa llvmpipe here), one small program and a quad buffer, and for each case 100 frames after 20
// warm ones, counting the heap allocations made inside the calls at the C allocator (the driver's own).
// It tells which of the renderer's calls are worth avoiding on this driver: the frame benchmark
// (bench_render) only sees their sum.
//
//     build/bin/kelvane_bench_glcalls
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/OffscreenWindow.h"

namespace {

constexpr int FRAMES = 100;
constexpr int CALLS = 10; // per frame in each case

GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Builds a new program object from the same two sources on every call, so the two programs in
// Context share their shader code and switching between them swaps the object, not the shading.
GLuint Link()
{
    static const char* const VERTEX = "#version 300 es\n"
                                      "layout(location = 0) in vec3 aPosition;\n"
                                      "uniform mat4 uMatrix;\n"
                                      "void main() { gl_Position = uMatrix * vec4(aPosition, 1.0); }\n";
    static const char* const FRAGMENT = "#version 300 es\n"
                                        "precision mediump float;\n"
                                        "uniform vec4 uColor;\n"
                                        "out vec4 oColor;\n"
                                        "void main() { oColor = uColor; }\n";
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FRAGMENT));
    glLinkProgram(program);
    return program;
}

struct Context {
    SDL_Window* window = nullptr;
    GLuint programs[2] = {0, 0};
    // Both locations are looked up in programs[0], and glUniform calls act on the program in use,
    // so a case that sets them needs programs[0] current.
    GLint matrix = -1;
    GLint color = -1;
    GLuint textures[2] = {0, 0};
};

// Allocations per frame made inside `calls`, or over the whole frame (clear, calls, glFinish, swap).
template <class F>
double PerFrame(const Context& c, bool wholeFrame, F&& calls)
{
    std::int64_t counted = 0;
    // Frames below 0 do the same work but stay out of the sum, which keeps the driver's first-use
    // allocations out of the figure.
    for (int frame = -20; frame < FRAMES; ++frame) {
        const std::int64_t start = kelvane::bench::AllocationCount();
        glClear(GL_COLOR_BUFFER_BIT);
        // Read after the clear, so that after - before spans calls() alone. Work the driver puts
        // off until glFinish shows up only in the whole-frame figure, which runs from start to
        // past the swap.
        const std::int64_t before = kelvane::bench::AllocationCount();
        calls();
        const std::int64_t after = kelvane::bench::AllocationCount();
        glFinish();
        SDL_GL_SwapWindow(c.window);
        if (frame >= 0) {
            counted += wholeFrame ? kelvane::bench::AllocationCount() - start : after - before;
        }
    }
    // The sum is spread over frames, not calls: a row showing 20.00 whose loop runs 10 times made
    // 2 allocations per pass, and one pass can hold several GL calls.
    return static_cast<double>(counted) / FRAMES;
}

// Draws the first quad of the index buffer. The null pointer is byte offset 0 in the bound element
// buffer, so main's vertex array must stay bound.
void Draw() { glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr); }

} // namespace

int main()
{
    Context c;
    c.window = kelvane::bench::OpenOffscreenWindow("kelvane_bench_glcalls", 1080, 1920);
    if (!c.window) {
        return 1;
    }
    c.programs[0] = Link();
    c.programs[1] = Link();
    c.matrix = glGetUniformLocation(c.programs[0], "uMatrix");
    c.color = glGetUniformLocation(c.programs[0], "uColor");
    glUseProgram(c.programs[0]);
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Reserves 1 MiB without initial data. The 4000 vertices the indices reach take 4000 * 12 =
    // 48000 bytes, so the largest draw stays inside it.
    glBufferData(GL_ARRAY_BUFFER, 1 << 20, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    std::vector<GLushort> indices;
    // Two triangles per four vertices: v = 4 gives 4, 5, 6, 4, 6, 7. The 1000 quads make 6000
    // indices, the count the large draw passes, and the highest, 3999, fits a GLushort.
    for (int v = 0; v < 4000; v += 4) {
        for (const int k : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<GLushort>(v + k));
        }
    }
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    const float quad[12] = {-0.1f, -0.1f, 0.0f, 0.1f, -0.1f, 0.0f, 0.1f, 0.1f, 0.0f, -0.1f, 0.1f, 0.0f};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glGenTextures(2, c.textures);
    // The fragment shader samples no texture, so these serve only to make the bind in the texture
    // row a real change of state.
    for (const GLuint texture : c.textures) {
        const std::uint32_t white = 0xffffffffu;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    }

    std::printf("GL calls benchmark: %s on %s; heap allocations per frame inside the calls (%d calls a frame)\n",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), CALLS);
    const auto row = [](const char* name, double value) { std::printf("  %-52s %6.2f\n", name, value); };
    row("empty frame: clear, glFinish, swap (whole frame)", PerFrame(c, true, [] {}));
    row("one draw of 1000 quads (whole frame)", PerFrame(c, true, [] {
            glDrawElements(GL_TRIANGLES, 6000, GL_UNSIGNED_SHORT, nullptr);
        }));
    row("glMapBufferRange + glUnmapBuffer (unsynchronized)", PerFrame(c, false, [&] {
            for (int i = 0; i < CALLS; ++i) {
                // Slots are 64 bytes apart and a quad takes 48, so the writes of one frame never
                // overlap. The next frame reuses the same slots, which is sound without
                // synchronization because PerFrame calls glFinish in between.
                void* target = glMapBufferRange(GL_ARRAY_BUFFER, i * 64, sizeof(quad),
                                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
                if (target) {
                    std::memcpy(target, quad, sizeof(quad));
                }
                glUnmapBuffer(GL_ARRAY_BUFFER);
            }
        }));
    row("glBufferSubData", PerFrame(c, false, [&] {
            for (int i = 0; i < CALLS; ++i) {
                glBufferSubData(GL_ARRAY_BUFFER, i * 64, sizeof(quad), quad);
            }
        }));
    row("uniforms set, no draw", PerFrame(c, false, [&] {
            for (int i = 0; i < CALLS; ++i) {
                glUniformMatrix4fv(c.matrix, 1, GL_FALSE, identity);
                glUniform4f(c.color, 1.0f, 0.0f, 0.0f, 1.0f);
            }
        }));
    // The baseline for the rows below: what they show above this figure comes from the state they
    // set between draws.
    row("draws, nothing changed between them", PerFrame(c, false, [] {
            for (int i = 0; i < CALLS; ++i) {
                Draw();
            }
        }));
    row("draws, same uniforms and program set again", PerFrame(c, false, [&] {
            for (int i = 0; i < CALLS; ++i) {
                glUseProgram(c.programs[0]);
                glUniformMatrix4fv(c.matrix, 1, GL_FALSE, identity);
                Draw();
            }
        }));
    row("draws, attribute offset changed", PerFrame(c, false, [] {
            for (int i = 0; i < CALLS; ++i) {
                // With a buffer bound to GL_ARRAY_BUFFER the pointer is a byte offset, here 0 to
                // 576. The last one stays set for the rows that follow, which then draw the quad
                // written at 9 * 64 by the buffer rows.
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, reinterpret_cast<void*>(static_cast<std::intptr_t>(i * 64)));
                Draw();
            }
        }));
    row("draws, texture changed", PerFrame(c, false, [&] {
            for (int i = 0; i < CALLS; ++i) {
                // Alternates 0, 1, 0, 1 and ends on texture 1, so the first bind of the next frame
                // is a change too.
                glBindTexture(GL_TEXTURE_2D, c.textures[i & 1]);
                Draw();
            }
        }));
    row("draws, a uniform's value changed", PerFrame(c, false, [&] {
            for (int i = 0; i < CALLS; ++i) {
                // Red runs from 0.0 to 0.9, so no call repeats the value before it, not even
                // across frames.
                glUniform4f(c.color, 0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f);
                Draw();
            }
        }));
    row("draws, program changed", PerFrame(c, false, [&] {
            for (int i = 0; i < CALLS; ++i) {
                glUseProgram(c.programs[i & 1]);
                Draw();
            }
            // Puts back the program whose uniforms main looked up. It runs inside the counted
            // span, so this switch is part of the figure.
            glUseProgram(c.programs[0]);
        }));
    row("draws, blending toggled", PerFrame(c, false, [] {
            for (int i = 0; i < CALLS; ++i) {
                // Even passes enable and odd ones disable, so each pass flips the state. With 10
                // passes the last already leaves blending off; the call after the loop keeps that
                // true for an odd CALLS.
                if (i % 2 == 0) {
                    glEnable(GL_BLEND);
                } else {
                    glDisable(GL_BLEND);
                }
                Draw();
            }
            glDisable(GL_BLEND);
        }));
    row("draws, scissor changed", PerFrame(c, false, [] {
            glEnable(GL_SCISSOR_TEST);
            for (int i = 0; i < CALLS; ++i) {
                // The width goes from 500 to 509, a new rectangle for each draw.
                glScissor(0, 0, 500 + i, 500);
                Draw();
            }
            // glClear obeys the scissor test, so leaving it on would shrink the clear of the next
            // frame to the last rectangle.
            glDisable(GL_SCISSOR_TEST);
        }));
    SDL_Quit();
    return 0;
}
