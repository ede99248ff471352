/*
 * Draws a run's registered renderers through OpenGL ES: cameras in depth order, and for each one
 * the opaque meshes in batches, then everything blended in sorted order. Vertices are worked out
 * on the CPU in world space and written into one streaming buffer, and neighbouring quads of equal
 * state are gathered into one draw call. Textures, render targets and index buffers are made on
 * first use and cached. Initialize has to succeed first, with the GL context current, since the
 * frame calls do nothing until then. The view-projection, camera rectangle and item list are
 * members that hold the camera being drawn, so DrawCamera sets them before any drawing.
 */
#include "platform/render/gles/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/text/Font.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/objects/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/objects/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/TextRenderer.h"
#include "platform/render/gles/GlShaders.h"

namespace kelvane {
namespace {

// Four vertices a quad make 65536 vertices, so the highest index is 65535, the last one 16 bits
// can hold. A larger limit needs 32-bit indices here and in Flush.
constexpr int MAX_QUADS = 16384; // per flush; the index buffer is 16-bit
constexpr GLsizeiptr STREAM_BYTES = 8 << 20; // several frames of quads and instances; grows if one frame needs more
constexpr GLsizeiptr STREAM_ALIGNMENT = 64;
// Compared with the frames since a mesh was last drawn, in ReleaseUnusedMeshes.
constexpr int UNUSED_MESH_FRAMES = 300;
constexpr float DEFAULT_GLOSSINESS = 0.35f;

// Returns 0 after logging the driver's message when the source does not compile, so callers test
// the id and no half-made shader is left behind.
GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error(std::string("[Renderer] Shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program keeps what it needs. A shader still attached is only marked here and goes
    // away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::Error(std::string("[Renderer] Shader program does not link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Each smaller level of the mipmap chain, from the one above it: every texel the mean of the 2 x 2 it
// covers. A side halves rounding down, so an odd side's last row or column is left out; a side already 1
// stays 1 and its one row or column is taken twice. Made here rather than with
// glGenerateMipmap, which a software rasteriser runs as draws: on llvmpipe its first call compiles a
// shader (about 0.12 s before the first frame) and every further one costs more than this.
void UploadSmallerLevels(int width, int height, GLenum format, const std::uint8_t* pixels)
{
    const int channels = format == GL_RED ? 1 : 4;
    // A copy, because each round reads the level above while writing the one below, and the
    // caller's pixels must stay as they are.
    std::vector<std::uint8_t> above(pixels, pixels + static_cast<std::size_t>(width) * height * channels);
    std::vector<std::uint8_t> below;
    // Runs until both sides are 1, since a mipmapping filter needs the whole chain to be there: 5
    // x 3 gives 2 x 1, then 1 x 1.
    for (int level = 1; width > 1 || height > 1; ++level) {
        const int w = std::max(1, width / 2);
        const int h = std::max(1, height / 2);
        below.resize(static_cast<std::size_t>(w) * h * channels);
        for (int y = 0; y < h; ++y) {
            // The clamp matters only for a side that is already 1, where both samples become row
            // 0. For a height of 5 the rows read are 0 to 3.
            const int y0 = std::min(2 * y, height - 1);
            const int y1 = std::min(2 * y + 1, height - 1);
            for (int x = 0; x < w; ++x) {
                const int x0 = std::min(2 * x, width - 1);
                const int x1 = std::min(2 * x + 1, width - 1);
                for (int c = 0; c < channels; ++c) {
                    const auto at = [&](int tx, int ty) {
                        return static_cast<int>(above[(static_cast<std::size_t>(ty) * width + tx) * channels + c]);
                    };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 before dividing rounds to the nearest value: texels 1, 1, 2 and 2
                    // sum to 6 and give 2, where plain division would give 1 and darken every
                    // further level.
                    below[(static_cast<std::size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        const GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, below.data());
        // The level just made becomes the source of the next. The sizes change only after the
        // swap, because the sampling above indexes with the width of the source level.
        above.swap(below);
        width = w;
        height = h;
    }
}

// Makes a texture with its filters and wrapping, and leaves it bound to the active unit. With null
// pixels it only sets storage aside, as render targets need, and then skips the smaller levels
// whatever `mipmaps` says.
GLuint MakeTexture(int width, int height, GLenum format, const void* pixels, bool repeat, bool mipmaps)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed without padding. With GL's default alignment of 4, a one-channel image whose
    // width is not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The mipmapping filter is chosen under the same condition as the upload of the levels: with
    // levels missing the texture is incomplete and does not sample as its image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps && pixels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipmaps && pixels) {
        UploadSmallerLevels(width, height, format, static_cast<const std::uint8_t*>(pixels));
    }
    return id;
}

// Clamps and rounds to the nearest byte: 0.5 gives 128, and a colour brightened past 1 saturates
// at 255 instead of wrapping round.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Additive and always-on-top materials count as transparent even when their own flag is unset,
// which keeps them out of the opaque queue and turns blending on.
bool IsTransparent(const Material& m) { return m.transparent || m.additive || m.alwaysOnTop; }

// Null when the material has no such colour, so the caller can tell a missing one from black.
const glm::vec4* FindColor(const Material& m, const char* key)
{
    auto it = m.colors.find(key);
    return it == m.colors.end() ? nullptr : &it->second;
}

} // namespace

// Makes no GL calls. Either callback may be empty: the window size then comes from Screen, and
// presenting is skipped.
GlRenderer::GlRenderer(Runtime& run, std::function<void()> present, std::function<glm::ivec2()> drawableSize)
    : m_run(run), m_present(std::move(present)), m_drawableSize(std::move(drawableSize))
{
}

// Frees the GL objects, so the context they were made in has to be current here.
GlRenderer::~GlRenderer()
{
    if (!m_ready) {
        return;
    }
    for (auto& [id, mesh] : m_meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [texture, target] : m_targets) {
        glDeleteFramebuffers(1, &target.fbo);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    for (auto& [name, texture] : m_imageTextures) {
        glDeleteTextures(1, &texture.id);
    }
    for (auto& [name, texture] : m_textures) {
        // Entries for atlas shapes are copies of m_shapeTexture that differ in their region, so
        // many names can share its id. They are passed over here and the atlas is deleted once,
        // after the loops.
        if (texture.id != m_shapeTexture.id) {
            glDeleteTextures(1, &texture.id);
        }
    }
    for (auto& [name, texture] : m_repeatTextures) {
        glDeleteTextures(1, &texture.id);
    }
    glDeleteTextures(1, &m_shapeTexture.id);
    glDeleteTextures(1, &m_white);
    glDeleteSamplers(2, m_magnifiedSamplers);
    glDeleteTextures(1, &m_fontTexture);
    glDeleteBuffers(1, &m_stream);
    glDeleteBuffers(1, &m_batchIbo);
    glDeleteVertexArrays(1, &m_batchVao);
    glDeleteVertexArrays(1, &m_bakedVao);
    glDeleteProgram(m_batchProgram);
    glDeleteProgram(m_textProgram);
    glDeleteProgram(m_meshProgram);
}

// Links the programs, makes the shared buffers, vertex arrays and samplers, and sets m_ready. On
// false the renderer stays inert: Render, DrawFrame, ReadFrame and the texture and screenshot
// calls return at once.
bool GlRenderer::Initialize()
{
    m_batchProgram = Link(gl_shaders::BATCH_VERTEX, gl_shaders::BATCH_FRAGMENT);
    m_textProgram = Link(gl_shaders::BATCH_VERTEX, gl_shaders::TEXT_FRAGMENT);
    m_meshProgram = Link(gl_shaders::MESH_VERTEX, gl_shaders::MESH_FRAGMENT);
    if (!m_batchProgram || !m_textProgram || !m_meshProgram) {
        return false;
    }
    // Uniform locations belong to one linked program, so the same name is looked up separately for
    // each of them.
    m_batchViewProjection = glGetUniformLocation(m_batchProgram, "uViewProjection");
    m_textViewProjection = glGetUniformLocation(m_textProgram, "uViewProjection");
    m_textOutline = glGetUniformLocation(m_textProgram, "uOutline");
    m_textOutlineColor = glGetUniformLocation(m_textProgram, "uOutlineColor");
    m_meshViewProjection = glGetUniformLocation(m_meshProgram, "uViewProjection");
    m_meshLit = glGetUniformLocation(m_meshProgram, "uLit");
    m_meshLightDirection = glGetUniformLocation(m_meshProgram, "uLightDirection");
    m_meshLightColor = glGetUniformLocation(m_meshProgram, "uLightColor");
    m_meshAmbient = glGetUniformLocation(m_meshProgram, "uAmbient");
    m_meshCameraPosition = glGetUniformLocation(m_meshProgram, "uCameraPosition");
    m_meshTextured = glGetUniformLocation(m_meshProgram, "uTextured");

    // The stream ring: quad vertices, instances and changing meshes, written at increasing offsets.
    glGenBuffers(1, &m_stream);
    glBindBuffer(GL_ARRAY_BUFFER, m_stream);
    m_streamSize = STREAM_BYTES;
    glBufferData(GL_ARRAY_BUFFER, m_streamSize, nullptr, GL_STREAM_DRAW);
    // The quads' indices are fixed: two triangles per four vertices.
    glGenVertexArrays(1, &m_batchVao);
    glBindVertexArray(m_batchVao);
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(MAX_QUADS) * 6);
    for (int q = 0; q < MAX_QUADS; ++q) {
        // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10, 8, 10, 11. This fixes the
        // corner order PushQuad has to receive: round the outline, not in rows.
        const auto v = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2), v,
                                       static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3)};
        std::memcpy(&indices[static_cast<std::size_t>(q) * 6], quad, sizeof(quad));
    }
    glGenBuffers(1, &m_batchIbo);
    // The index buffer binding is recorded in the vertex array bound just above, so Flush gets it
    // back by binding m_batchVao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_batchIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Offset 0 only gives the attributes a first format. Flush points them at the real place in
    // the stream before each draw.
    PointBatchAttributes(0);
    glBindVertexArray(0);
    // Baked meshes: every input per vertex but the model matrix and tint, which stay constant.
    glGenVertexArrays(1, &m_bakedVao);
    glBindVertexArray(m_bakedVao);
    for (const GLuint attribute : {0u, 1u, 2u, 3u, 9u, 10u}) {
        glEnableVertexAttribArray(attribute);
    }
    PointBakedAttributes(0);
    glBindVertexArray(0);

    // A single white texel lets untextured things go through the same path as textured ones:
    // multiplying by it changes nothing. DrawMeshRun also compares against its id to tell the
    // shader there is no texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_white = MakeTexture(1, 1, GL_RGBA, white, false, false);
    m_whiteTexture.id = m_white;
    // No mipmaps: a sliced sprite squeezed along one axis would pick a small level and fade its middle.
    m_shapeTexture.id = MakeTexture(m_shapes.width(), m_shapes.height(), GL_RGBA, m_shapes.rgba().data(), false, false);

    // A quad drawn larger than its texture is sampled from the largest level whatever the minifying filter,
    // so these give the same pixels without the software rasteriser's per-pixel choice of level (on
    // llvmpipe about a quarter of a full-screen layer's cost).
    glGenSamplers(2, m_magnifiedSamplers);
    for (int i = 0; i < 2; ++i) {
        // Sampler 0 clamps and sampler 1 repeats. AddSprite picks by the texture's own wrapping,
        // because a bound sampler overrides the texture's parameters.
        const GLint wrap = i == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(m_magnifiedSamplers[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(m_magnifiedSamplers[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(m_magnifiedSamplers[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(m_magnifiedSamplers[i], GL_TEXTURE_WRAP_T, wrap);
    }

    // Room for a full batch, so pushing quads does not reallocate while drawing.
    m_vertices.reserve(static_cast<std::size_t>(MAX_QUADS) * 4);
    m_items.reserve(1024);
    m_baked.reserve(static_cast<std::size_t>(256) * 100);
    m_cameras.reserve(16);
    m_pointLights.reserve(Light::MAX_POINT_LIGHTS);
    m_nearLights.reserve(Light::MAX_POINT_LIGHTS);
    // GL holds an error until it is read, so one check here covers the calls above.
    m_ready = glGetError() == GL_NO_ERROR;
    if (!m_ready) {
        Log::Error("[Renderer] GL ES set-up failed");
    } else {
        Log::Info(std::string("[Renderer] ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    return m_ready;
}

// ---- resources -------------------------------------------------------------------------------------

const GlRenderer::Texture& GlRenderer::TextureFor(const std::string& name, bool repeat)
{
    // Looks a name up in a fixed order: atlas shapes, images set by SetImageTexture, render
    // targets, then files and separately painted shapes. The first match wins, so a set image
    // hides a file of the same name. A render target's answer sits in the one m_targetTexture,
    // which the next target lookup overwrites, so use or copy the result before asking for
    // another.
    if (name.empty()) {
        return m_whiteTexture;
    }
    if (!repeat && name.starts_with("shape:")) {
        auto it = m_textures.find(name);
        if (it != m_textures.end()) {
            return it->second;
        }
        // Copies the atlas entry, id included, and Find then fills in the shape's own region;
        // substr(6) drops the "shape:" prefix. An unknown name is cached with the square's region,
        // so its error is logged once.
        Texture region = m_shapeTexture;
        if (!m_shapes.Find(std::string_view(name).substr(6), region.uv)) {
            Log::Error("[Renderer] Unknown shape '" + name + "'; drawing a square");
            m_shapes.Find("Square", region.uv);
        }
        return m_textures.emplace(name, region).first->second;
    }
    if (auto image = m_imageTextures.find(name); image != m_imageTextures.end()) {
        return image->second;
    }
    // When the target's GPU side cannot be made, the search goes on as if there were no target of
    // that name.
    if (RenderTexture* target = RenderRegistry::Of(m_run).FindRenderTexture(name)) {
        if (Target* t = TargetFor(*target)) {
            // Rendered rows run from the bottom, so no flip.
            m_targetTexture.id = t->color;
            m_targetTexture.uv = {0.0f, 0.0f, 1.0f, 1.0f};
            return m_targetTexture;
        }
    }
    // Wrapping is set on the texture itself, so a name used both clamped and repeating has one
    // texture in each cache.
    auto& cache = repeat ? m_repeatTextures : m_textures;
    auto it = cache.find(name);
    if (it != cache.end()) {
        return it->second;
    }
    // A name that failed to load is remembered, so the file is not tried and the error not logged
    // again on each frame.
    if (m_missingTextures.count(name) != 0) {
        return m_whiteTexture;
    }
    Texture texture;
    if (name.starts_with("shape:")) {
        // A repeating shape is painted into a texture of its own: coordinates beyond its region in
        // the atlas would run into the neighbouring shapes.
        const std::vector<std::uint8_t> pixels = ShapeAtlas::Paint(std::string_view(name).substr(6), ShapeAtlas::CELL);
        texture.id = MakeTexture(ShapeAtlas::CELL, ShapeAtlas::CELL, GL_RGBA, pixels.data(), repeat, true);
        // The v range is turned over (1 at the quad's bottom, 0 at its top), because the first row
        // uploaded is the top of the picture.
        texture.uv = {0.0f, 1.0f, 1.0f, 0.0f};
    } else {
        Image image;
        const std::string path = m_run.options().resourceDir + "/" + name;
        if (!Image::Load(path, image)) {
            m_missingTextures[name] = true;
            Log::Error("[Renderer] Texture not found: " + name);
            return m_whiteTexture;
        }
        texture.id = MakeTexture(image.width, image.height, GL_RGBA, image.pixels.data(), repeat, true);
        texture.uv = {0.0f, 1.0f, 1.0f, 0.0f}; // image rows run from the top
        // Shapes, set images and render targets are not given a size here, and AddSprite tests it
        // before trying the magnified sampler.
        texture.size = {image.width, image.height};
        texture.repeat = repeat;
        SparseCells cells = FindSparseCells(image);
        if (!cells.shows.empty()) {
            // The texture keeps a pointer into m_sparseCells, so that container must leave its
            // elements where they are as it grows. An image with no useful cells adds no entry and
            // is drawn whole.
            texture.cells = &m_sparseCells.emplace(texture.id, std::move(cells)).first->second;
        }
    }
    return cache.emplace(name, texture).first->second;
}

// Divides an image into square cells and marks those where something shows, so that AddSparseQuad
// can leave out the clear ones. An empty `shows` means the image is to be drawn whole.
GlRenderer::SparseCells GlRenderer::FindSparseCells(const Image& image)
{
    SparseCells cells;
    const int w = image.width;
    const int h = image.height;
    // The sides must be whole multiples of the cell, so that the grid meets itself without a gap
    // where the texture repeats. Below four cells a side the image is not divided.
    if (w < SparseCells::CELL * 4 || h < SparseCells::CELL * 4 || w % SparseCells::CELL != 0 ||
        h % SparseCells::CELL != 0) {
        return cells;
    }
    std::size_t clear = 0;
    // Starting at 3 and stepping by 4 visits the alpha byte of each RGBA texel.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        clear += image.pixels[i] == 0 ? 1 : 0;
    }
    // A 64 x 64 image has 4096 texels and goes on only if at least 2048 of them are fully clear.
    if (clear * 2 < static_cast<std::size_t>(w) * h) {
        return cells; // mostly covered: drawn whole
    }
    cells.columns = w / SparseCells::CELL;
    cells.rows = h / SparseCells::CELL;
    cells.shows.assign(static_cast<std::size_t>(cells.columns) * static_cast<std::size_t>(cells.rows), 0);
    // Every texel that shows marks the cells its filtering reaches (wrapping: the texture repeats).
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (image.pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3] == 0) {
                continue;
            }
            // Each loop takes three steps, -REACH, 0 and REACH, so nine points are marked for a
            // texel. That leaves no cell out as long as REACH is not larger than a cell.
            for (int dy = -SparseCells::REACH; dy <= SparseCells::REACH; dy += SparseCells::REACH) {
                for (int dx = -SparseCells::REACH; dx <= SparseCells::REACH; dx += SparseCells::REACH) {
                    // Adding the width before the remainder keeps the result from going negative:
                    // x = 0 with dx = -REACH lands REACH texels from the right edge, as filtering
                    // does in a repeating texture.
                    const int cx = ((x + dx + w) % w) / SparseCells::CELL;
                    const int cy = ((y + dy + h) % h) / SparseCells::CELL;
                    cells.shows[static_cast<std::size_t>(cy) * cells.columns + cx] = 1;
                }
            }
        }
    }
    // Worth it only for a texture that is mostly clear, in few runs: every run is two more triangles for
    // the driver to set up and bin (llvmpipe allocates its bins' storage afresh for each frame's excess).
    std::size_t runs = 0;
    for (int row = 0; row < cells.rows; ++row) {
        for (int column = 0; column < cells.columns; ++column) {
            // A run starts at a cell that shows and has no showing cell on its left: a row of 1 1
            // 0 1 counts as two.
            runs += cells.At(column, row) && (column == 0 || !cells.At(column - 1, row)) ? 1 : 0;
        }
    }
    if (runs > SparseCells::MAX_RUNS) {
        // Clearing the marks is how the caller learns that the image is to be drawn whole.
        cells.shows.clear();
    }
    return cells;
}

// Uploads the font's one-channel atlas on first use. m_fontTried lets that happen once even when
// the font is not loaded, and text then gets the white texture.
GLuint GlRenderer::FontTexture()
{
    if (!m_fontTried) {
        m_fontTried = true;
        const Font& font = Font::Default(m_run);
        if (font.loaded()) {
            m_fontTexture = MakeTexture(font.atlasWidth(), font.atlasHeight(), GL_RED, font.atlas().data(), false, true);
        }
    }
    return m_fontTexture ? m_fontTexture : m_white;
}

// Gives the index buffer for drawing up to `copies` copies of the mesh in one call. The vertices
// are not kept here: DrawMeshRun streams them afresh, copy after copy, and the indices follow that
// layout. Call it before binding a vertex array for drawing, because a rebuild leaves none bound.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const Mesh& mesh, int copies)
{
    GpuMesh& gpu = m_meshes[mesh.id()];
    // Marks the mesh as in use, which keeps ReleaseUnusedMeshes from dropping it.
    gpu.lastUsedFrame = m_frame;
    // A changing mesh (a trail) keeps its triangles from frame to frame: compared, not re-sent.
    const bool sameTriangles = gpu.version == mesh.version() || gpu.triangles == mesh.triangles;
    gpu.version = mesh.version();
    // The vertex count matters even when the triangles are the same, since each copy's indices are
    // shifted by a multiple of it. A buffer with room for more copies than asked is good as it is.
    if (gpu.ibo && sameTriangles && gpu.copies >= copies &&
        gpu.vertexCount == static_cast<std::uint32_t>(mesh.vertices.size())) {
        return &gpu;
    }
    if (!gpu.ibo) {
        glGenBuffers(1, &gpu.ibo);
    }
    gpu.triangles = mesh.triangles;
    // The mesh's triangles repeated for `copies` baked copies, each copy's vertices after the last's.
    // Grown by doubling, so a run of bricks needs it rebuilt only a few times.
    gpu.copies = std::max({copies, sameTriangles ? gpu.copies * 2 : 0, 1});
    gpu.vertexCount = static_cast<std::uint32_t>(mesh.vertices.size());
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    std::vector<std::uint32_t>& indices = m_indexScratch;
    indices.clear();
    // With 24 vertices a mesh, copy 0 uses the indices as they are, copy 1 adds 24 and copy 2 adds
    // 48. A buffer of 8 copies asked for 9 is rebuilt for 16, while one whose triangles changed is
    // built for just the number asked.
    for (int c = 0; c < gpu.copies; ++c) {
        const std::uint32_t base = static_cast<std::uint32_t>(c) * gpu.vertexCount;
        for (const std::uint32_t index : mesh.triangles) {
            indices.push_back(base + index);
        }
    }
    // An index buffer binding goes into whichever vertex array is bound, so the baked one is bound
    // first and released after. Without this the upload could replace the quads' index buffer in
    // m_batchVao.
    glBindVertexArray(m_bakedVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return &gpu;
}

// Makes sure that `bytes` fit after the current offset, starting a fresh store when they do not.
// Offsets handed out before such a restart no longer refer to anything, so data has to be drawn
// before more is streamed.
void GlRenderer::ReserveStream(std::size_t bytes)
{
    const auto size = static_cast<GLsizeiptr>(bytes);
    if (m_streamOffset + size <= m_streamSize) {
        return;
    }
    // Round the ring: a fresh store (the driver keeps the old one while draws still read it).
    while (size > m_streamSize) {
        // Doubles until one request fits: 8 MiB asked for 20 MiB becomes 32 MiB, and it stays that
        // size afterwards.
        m_streamSize *= 2;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_stream);
    glBufferData(GL_ARRAY_BUFFER, m_streamSize, nullptr, GL_STREAM_DRAW);
    m_streamOffset = 0;
    ++m_streamGeneration;
}

// Copies the data into the ring and returns its byte offset, which the caller passes to
// PointBatchAttributes or PointBakedAttributes before drawing. It leaves m_stream bound as the
// array buffer.
GLintptr GlRenderer::Stream(const void* data, std::size_t bytes)
{
    const auto size = static_cast<GLsizeiptr>(bytes);
    ReserveStream(bytes);
    glBindBuffer(GL_ARRAY_BUFFER, m_stream);
    const GLintptr offset = m_streamOffset;
    if (size > 0) {
        // Unsynchronized mapping does not wait for the GPU. That holds because the bytes from
        // `offset` on have not been given out since this store was made; writing to an earlier
        // offset could change vertices a queued draw still reads.
        void* target = glMapBufferRange(GL_ARRAY_BUFFER, offset, size,
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (target) {
            std::memcpy(target, data, bytes);
            glUnmapBuffer(GL_ARRAY_BUFFER);
        } else {
            // When mapping fails, the driver copies the data in the ordinary way.
            glBufferSubData(GL_ARRAY_BUFFER, offset, size, data);
        }
    }
    // Rounds up to the next multiple of 64: 100 bytes written at 0 put the next write at 128. The
    // result may lie past the end of the store, which the next ReserveStream notices.
    m_streamOffset = (offset + size + STREAM_ALIGNMENT - 1) / STREAM_ALIGNMENT * STREAM_ALIGNMENT;
    return offset;
}

// Points the bound vertex array into the stream at `offset`.
void GlRenderer::PointBakedAttributes(GLintptr offset)
{
    // Each attribute pointer records the buffer bound at the time of the call, so the stream has
    // to be bound first. The locations 0 to 3, 9 and 10 are those Initialize enables on
    // m_bakedVao.
    glBindBuffer(GL_ARRAY_BUFFER, m_stream);
    const GLsizei stride = sizeof(BakedVertex);
    const auto at = [offset](std::size_t bytes) { return reinterpret_cast<void*>(offset + static_cast<GLintptr>(bytes)); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, uv)));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, emission)));
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BakedVertex, pointLight)));
}

// Describes a quad vertex as three position floats at byte 0, two texture floats at 12 and four
// colour bytes at 20, and must be kept in step with BatchVertex. GL_TRUE turns the bytes back into
// 0 to 1. The vertex array to change has to be bound already.
void GlRenderer::PointBatchAttributes(GLintptr offset)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_stream);
    const auto at = [offset](std::size_t bytes) { return reinterpret_cast<void*>(offset + static_cast<GLintptr>(bytes)); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), at(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), at(12));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex), at(20));
}

// Returns the GPU side of a render texture, built on first use with the size the texture has then.
// Null means the framebuffer was not complete; that is not stored, so the next use tries again.
GlRenderer::Target* GlRenderer::TargetFor(const RenderTexture& texture)
{
    auto it = m_targets.find(&texture);
    if (it != m_targets.end()) {
        return &it->second;
    }
    Target t;
    t.width = texture.width();
    t.height = texture.height();
    // Null pixels set aside storage only. Cameras fill it, and it has no smaller levels.
    t.color = MakeTexture(t.width, t.height, GL_RGBA, nullptr, false, false);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // A driver may refuse a combination of size and formats, and only this check tells whether the
    // framebuffer can be drawn to.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("[Renderer] Render target '" + texture.name() + "' cannot be made");
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        return nullptr;
    }
    return &m_targets.emplace(&texture, t).first->second;
}

// Frees the buffers of meshes not drawn for more than UNUSED_MESH_FRAMES frames. DrawFrame calls
// it every 60 frames, so a mesh last drawn in frame 100 is kept at frame 360 and freed at 420.
// MeshFor builds it again if it comes back.
void GlRenderer::ReleaseUnusedMeshes()
{
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (m_frame - it->second.lastUsedFrame > UNUSED_MESH_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the element after the one removed, so the loop steps forward itself
            // only when it keeps one.
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- frame -----------------------------------------------------------------------------------------

void GlRenderer::Render()
{
    // Draws, then takes a requested screenshot, then presents. The screenshot has to come before
    // presenting, because the contents of the back buffer are not guaranteed after a swap.
    if (!m_ready) {
        return;
    }
    DrawFrame();
    if (!m_pendingScreenshot.empty()) {
        Image image;
        if (ReadFrame(image) && image.WritePng(m_pendingScreenshot)) {
            Log::Info("[Renderer] Screenshot written to " + m_pendingScreenshot);
        }
        // Cleared whether or not the picture could be written, so a bad path is not tried again on
        // each frame.
        m_pendingScreenshot.clear();
    }
    if (m_present) {
        m_present();
    }
}

// Makes `image` the texture drawn for `name`, in place of an earlier one. A null or empty image
// just removes the earlier one, and the name then means a render target or a file again.
void GlRenderer::SetImageTexture(const std::string& name, const Image* image)
{
    if (!m_ready || name.empty()) {
        return;
    }
    if (auto old = m_imageTextures.find(name); old != m_imageTextures.end()) {
        glDeleteTextures(1, &old->second.id);
        m_imageTextures.erase(old);
    }
    // GL reads width x height x 4 bytes from the pointer without knowing the buffer's length, so
    // an image with fewer pixels than its size claims is treated as none.
    if (!image || image->empty() ||
        image->pixels.size() < static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
        return;
    }
    Texture texture;
    texture.id = MakeTexture(image->width, image->height, GL_RGBA, image->pixels.data(), false, false);
    texture.uv = {0.0f, 1.0f, 1.0f, 0.0f}; // image rows run from the top
    m_imageTextures.emplace(name, texture);
}

// Only notes the path; the picture is taken in the next Render. A second request before that
// replaces the first.
bool GlRenderer::RequestScreenshot(const std::string& path)
{
    if (!m_ready) {
        return false;
    }
    m_pendingScreenshot = path;
    return true;
}

// Draws one frame into the back buffer and does not present it. It fixes the window and the view
// first, then gathers the lights, and then draws each camera, since the lights are shared by all
// of them.
void GlRenderer::DrawFrame()
{
    if (!m_ready) {
        return;
    }
    ++m_frame;
    m_stats = {};
    const glm::ivec2 window =
        m_drawableSize ? m_drawableSize() : glm::ivec2(Screen::windowWidth(), Screen::windowHeight());
    // Passes the size on before the view is read, because this call is what places the view. With
    // a layout aspect of 0.5625, a 1080 x 1080 window gives a view 608 wide that starts at x 236.
    Screen::SetWindowSize(m_run, window.x, window.y);
    // The view the cameras draw into: the window, or the part of it the scene was laid out for.
    const glm::ivec4 view(Screen::viewX(), Screen::viewY(), Screen::width(), Screen::height());

    RenderRegistry& registry = RenderRegistry::Of(m_run);
    // These values light a scene that has no directional light; the first one in the registry
    // replaces all three.
    m_lightDirection = glm::normalize(glm::vec3(0.45f, -0.6f, 0.65f));
    m_lightColor = glm::vec3(1.0f, 0.97f, 0.92f);
    m_ambient = glm::vec3(0.35f, 0.36f, 0.42f);
    m_pointLights.clear();
    bool directional = false;
    for (Light* light : registry.lights()) {
        if (light->type == Light::Type::Point) {
            // Lights that give nothing do not take up a place. Past MAX_POINT_LIGHTS the rest are
            // left out in the registry's order, not by their distance.
            if (light->range > 0.0f && light->intensity > 0.0f &&
                m_pointLights.size() < static_cast<std::size_t>(Light::MAX_POINT_LIGHTS)) {
                m_pointLights.push_back({light->transform().position(), light->color * light->intensity, light});
            }
        } else if (!directional) {
            directional = true;
            m_lightDirection = glm::normalize(light->transform().forward());
            m_lightColor = light->color * light->intensity;
            m_ambient = light->ambient;
        }
    }

    // Sorts a copy, so the registry's own order is left as it is.
    m_cameras.assign(registry.cameras().begin(), registry.cameras().end());
    // Insertion sort: stable for cameras of equal depth, and unlike std::stable_sort it never allocates.
    for (std::size_t i = 1; i < m_cameras.size(); ++i) {
        // The strict comparison stops at a camera of equal depth, so of two such cameras the one
        // registered first is drawn first.
        for (std::size_t j = i; j > 0 && m_cameras[j]->depth < m_cameras[j - 1]->depth; --j) {
            std::swap(m_cameras[j], m_cameras[j - 1]);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A camera clears no more than its own rectangle, so the bars would keep the pixels of earlier
    // frames. The scissor test goes off first because it would limit this clear as well.
    if (m_cameras.empty() || view != glm::ivec4(0, 0, window.x, window.y)) {
        // Nothing to draw, or bars around the view.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, window.x, window.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : m_cameras) {
        DrawCamera(*camera, view);
    }
    // Leaves the window's framebuffer bound and unclipped for what follows, ReadFrame or
    // presenting, even when the last camera drew into a target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    if (m_frame % 60 == 0) {
        ReleaseUnusedMeshes();
    }
}

// Copies the window's framebuffer into `out` with the top row first. It reads what the last
// DrawFrame left there, so it belongs before the present. False means that the renderer is not set
// up or that GL reported an error.
bool GlRenderer::ReadFrame(Image& out)
{
    if (!m_ready) {
        return false;
    }
    const glm::ivec2 size =
        m_drawableSize ? m_drawableSize() : glm::ivec2(Screen::windowWidth(), Screen::windowHeight());
    out.width = size.x;
    out.height = size.y;
    out.pixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL rows run from the bottom; images from the top.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with 5 rows, 0 with 4 and 1 with 3, while row
    // 2 stays in place.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* a = &out.pixels[y * row];
        std::uint8_t* b = &out.pixels[(size.y - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) {
        out.pixels[i] = 255; // the frame is opaque whatever blending left in alpha
    }
    return glGetError() == GL_NO_ERROR;
}

// Draws what one camera sees into its part of the view or of its target texture. It sets the
// viewport, the scissor and the camera members first, because collecting, batching and clipping
// all read them.
void GlRenderer::DrawCamera(Camera& camera, glm::ivec4 view)
{
    glm::ivec2 origin(view.x, view.y);
    glm::ivec2 size(view.z, view.w);
    if (camera.targetTexture) {
        Target* target = TargetFor(*camera.targetTexture);
        // Skipped altogether, because going on would draw the off-screen picture over the window.
        if (!target) {
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        // A target is filled from its own corner and at its own size; the window's view and bars
        // have no part in it.
        origin = {0, 0};
        size = {target->width, target->height};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const glm::vec4 r = camera.rect;
    // The camera's rect is in fractions of the view. For a view at x 236 and 608 wide, a rect with
    // x 0.5 and width 0.5 starts at pixel 540 and is 304 wide.
    const int x = origin.x + static_cast<int>(std::lround(r.x * size.x));
    const int y = origin.y + static_cast<int>(std::lround(r.y * size.y));
    const int w = static_cast<int>(std::lround(r.z * size.x));
    const int h = static_cast<int>(std::lround(r.w * size.y));
    if (w <= 0 || h <= 0) {
        return;
    }
    ++m_stats.cameras;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, the scissor does. Without it a camera covering half the
    // window would clear the other half too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // Flush goes back to this rectangle after a clipped batch, and Clipped turns world corners
    // into pixels of it.
    m_cameraRect = glm::ivec4(x, y, w, h);
    // Clearing the depth obeys the depth mask, and quad batches leave the mask off. Without this
    // line the clear below would keep the last camera's depth.
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const glm::vec4 c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Projection times view: a world position is taken into the camera's space first. CollectItems
    // needs m_cameraPosition for its distances, so these lines come before it.
    m_viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    m_cameraRight = camera.transform().right();
    m_cameraUp = camera.transform().up();
    m_cameraPosition = camera.transform().position();
    CollectItems(camera);
    DrawOpaque(camera);
    DrawTransparent(camera);
    glDisable(GL_SCISSOR_TEST);
}

// Lists the registered renderers this camera sees and sorts them into drawing order: opaque meshes
// first, then blended things, then those always on top. DrawOpaque and DrawTransparent both walk
// this one list and rely on the opaque items being at its front.
void GlRenderer::CollectItems(const Camera& camera)
{
    m_items.clear();
    const glm::vec3 forward = camera.transform().forward();
    std::uint32_t sequence = 0;
    for (Renderer* renderer : RenderRegistry::Of(m_run).renderers()) {
        if (!camera.SeesLayer(renderer->gameObject().layer())) {
            continue;
        }
        DrawItem item;
        item.renderer = renderer;
        // The order of collection settles ties. std::sort does not keep equal items in order, so
        // without it two sprites at the same place could change places from frame to frame.
        item.sequence = sequence++;
        const Material& material = renderer->material();
        if (renderer->kind() == RendererKind::Mesh) {
            const auto* mesh = static_cast<const MeshRenderer*>(renderer);
            // Left out here, so the draw code can use the mesh pointer without testing it.
            if (!mesh->mesh || mesh->mesh->triangles.empty()) {
                continue;
            }
            // Queue 0 is opaque, 1 blended and 2 on top of everything without a depth test. Only
            // meshes can be in queue 0; the other kinds get 1 or 2 below.
            item.queue = material.alwaysOnTop ? 2 : (IsTransparent(material) ? 1 : 0);
            const GLuint texture = TextureFor(material.texture, false).id;
            // Puts what a batch must share into one number: the mesh id from bit 24 up, the
            // texture from bit 1 and unlit in bit 0. The parts stay apart as long as texture ids
            // are below 2 to the 23rd. Anything more that has to be the same across an opaque
            // batch must go in here, since DrawOpaque compares nothing else.
            item.key = (mesh->mesh->id() << 24) ^ (static_cast<std::uint64_t>(texture) << 1) ^
                       (material.shader == "Unlit" ? 1u : 0u);
        } else {
            item.queue = material.alwaysOnTop ? 2 : 1;
        }
        item.layer = Renderer::SortingLayerValue(renderer->sortingLayerID);
        item.order = renderer->sortingOrder;
        // Depth along the view direction rather than the straight distance, so things in a plane
        // facing the camera tie and fall back on the sequence. It is negative behind the camera.
        item.distance = glm::dot(renderer->transform().position() - m_cameraPosition, forward);
        m_items.push_back(item);
    }
    std::sort(m_items.begin(), m_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.queue == 0) {
            // Opaque: by batch, and nearest first within one, so the depth test spares hidden pixels.
            if (a.key != b.key) {
                return a.key < b.key;
            }
            return a.distance != b.distance ? a.distance < b.distance : a.sequence < b.sequence;
        }
        // Layer beats order and order beats distance: a sprite in layer rank 0 with order 5 is
        // drawn before one in rank 1 with order 0, however near either is.
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.distance != b.distance) {
            return a.distance > b.distance; // farther first
        }
        return a.sequence < b.sequence;
    });
}

// Sets blending, depth test and depth writing together, so that no draw inherits a part of them
// from the one before.
void GlRenderer::ApplyBlend(bool transparent, bool additive, bool depthTest, bool depthWrite)
{
    if (transparent || additive) {
        glEnable(GL_BLEND);
        if (additive) {
            // Adds the colour scaled by its alpha and leaves the stored alpha as it was: a source
            // of (1, 0.5, 0) with alpha 0.5 adds (0.5, 0.25, 0).
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            // The alpha has factors of its own, so coverage builds up in a render target: 0.5
            // drawn over 0.5 gives 0.75, where the colour's factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    } else {
        glDisable(GL_BLEND);
    }
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        // An equal depth passes, so a surface in the same plane as one already drawn still shows.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
}

// Draws the front part of the item list, one call for each run of equal keys: keys A, A, B make
// the runs 0 to 2 and 2 to 3, the end not included. The sort has put equal keys side by side.
void GlRenderer::DrawOpaque(const Camera& /*camera*/)
{
    glDisable(GL_CULL_FACE);
    std::size_t i = 0;
    while (i < m_items.size() && m_items[i].queue == 0) {
        std::size_t end = i + 1;
        while (end < m_items.size() && m_items[end].queue == 0 && m_items[end].key == m_items[i].key) {
            ++end;
        }
        ApplyBlend(false, false, true, true);
        DrawMeshRun(i, end, false, false);
        i = end;
    }
}

// Draws the items from `first` up to but not including `end` as one call. They must share a mesh:
// the first item's mesh, texture, shader and additive flag serve for the whole run. Colour,
// emission, glossiness and point light may differ from copy to copy, because they are written into
// the vertices.
std::size_t GlRenderer::DrawMeshRun(std::size_t first, std::size_t end, bool transparent, bool alwaysOnTop)
{
    const auto* head = static_cast<const MeshRenderer*>(m_items[first].renderer);
    const Mesh& mesh = *head->mesh;
    const Material& headMaterial = head->material();
    // The copies are baked into world space here, one vertex run after another, and drawn in one
    // plain draw: instanced draws make a software rasteriser run its vertex stage once per instance.
    std::vector<BakedVertex>& baked = m_baked;
    baked.clear();
    const std::size_t count = mesh.vertices.size();
    // The mesh's reach from its origin, for the point lights' test of each copy.
    float meshRadius = 0.0f;
    if (!m_pointLights.empty() && headMaterial.shader != "Unlit") {
        for (const glm::vec3& v : mesh.vertices) {
            // Holds the squared length during the loop, so the root is taken once. It stays 0 for
            // an unlit mesh or a scene without point lights, and the copies then skip the search
            // for lights.
            meshRadius = std::max(meshRadius, glm::dot(v, v));
        }
        meshRadius = std::sqrt(meshRadius);
    }
    bool mirroredCopy = false;
    for (std::size_t k = first; k < end; ++k) {
        const auto* renderer = static_cast<const MeshRenderer*>(m_items[k].renderer);
        const Material& m = renderer->material();
        const glm::mat4& model = renderer->transform().localToWorldMatrix();
        // A negative determinant means that the copy is mirrored, as with a scale of -1 on one
        // axis.
        mirroredCopy = mirroredCopy || glm::determinant(glm::mat3(model)) < 0.0f;
        // Translation, rotation and scale only: the normals' matrix is the model's with each axis
        // divided by its squared length.
        glm::mat3 normals(model);
        for (int axis = 0; axis < 3; ++axis) {
            // For a scale of 2 along x the axis (2, 0, 0) becomes (0.5, 0, 0), the inverse scale
            // that keeps normals upright on a stretched surface. The lower bound avoids dividing
            // by zero when an axis is flattened; the length is set right for each vertex below.
            const float length2 = glm::dot(normals[axis], normals[axis]);
            normals[axis] /= std::max(length2, 1e-12f);
        }
        const glm::vec4* emissionColor = FindColor(m, "_EmissionColor");
        // The fourth part of the emission carries the glossiness, which saves a vertex input.
        const glm::vec4 emission(emissionColor ? glm::vec3(*emissionColor) : glm::vec3(0.0f),
                                 m.GetFloat("_Glossiness", DEFAULT_GLOSSINESS));
        int lights = 0;
        if (meshRadius > 0.0f) {
            // Takes the largest of the three axis scales, so the sphere round the copy is big
            // enough under uneven scaling. At worst a light is kept that does not reach.
            const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                                    glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                                    glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
            lights = GatherPointLights(glm::vec3(model[3]), meshRadius * scale, renderer->gameObject().layer());
        }
        for (std::size_t i = 0; i < count; ++i) {
            BakedVertex v;
            v.position = glm::vec3(model * glm::vec4(mesh.vertices[i], 1.0f));
            // A mesh may have fewer normals, texture coordinates or colours than vertices. The
            // missing ones become a normal along -z, (0, 0) and white.
            const glm::vec3 n = normals * (i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f, 0.0f, -1.0f));
            const float length = glm::length(n);
            v.normal = length > 0.0f ? n / length : glm::vec3(0.0f, 0.0f, -1.0f);
            v.uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
            v.color = (i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f)) * m.color;
            v.emission = emission;
            v.pointLight = lights > 0 ? PointLightAt(v.position, v.normal, lights) : glm::vec3(0.0f);
            baked.push_back(v);
        }
    }
    const int copies = static_cast<int>(end - first);
    // Has to come before m_bakedVao is bound below, because a rebuild unbinds the vertex array.
    GpuMesh* gpu = MeshFor(mesh, copies);
    // Opaque copies show only their faces towards the camera: the others are culled before they are
    // set up. A mirrored copy turns its winding over, so a run with one is drawn whole.
    const bool cull = !transparent && !mirroredCopy;
    if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Which winding counts as the front follows the camera: a view-projection with a negative
        // determinant turns every triangle round on the screen, and a fixed choice would then cull
        // the visible faces.
        glFrontFace(glm::determinant(m_viewProjection) < 0.0f ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glUseProgram(m_meshProgram);
    glUniformMatrix4fv(m_meshViewProjection, 1, GL_FALSE, glm::value_ptr(m_viewProjection));
    glUniform1i(m_meshLit, headMaterial.shader == "Unlit" ? 0 : 1);
    glUniform3fv(m_meshLightDirection, 1, glm::value_ptr(m_lightDirection));
    glUniform3fv(m_meshLightColor, 1, glm::value_ptr(m_lightColor));
    glUniform3fv(m_meshAmbient, 1, glm::value_ptr(m_ambient));
    glUniform3fv(m_meshCameraPosition, 1, glm::value_ptr(m_cameraPosition));
    glActiveTexture(GL_TEXTURE0);
    const Texture& texture = TextureFor(headMaterial.texture, false);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // A sampler object overrides the filters and wrapping of the texture it is used with, so one
    // left by a magnified sprite is taken off. m_boundSampler mirrors GL's state and has to change
    // along with it.
    if (m_boundSampler != 0) {
        glBindSampler(0, 0);
        m_boundSampler = 0;
    }
    glUniform1i(m_meshTextured, texture.id == m_white ? 0 : 1);
    // Streaming may replace the buffer's store, so the attributes are pointed at the data only
    // afterwards, with the offset returned here.
    const GLintptr vertices = Stream(baked.data(), baked.size() * sizeof(BakedVertex));
    // Blended meshes test depth but do not write it, so they do not hide what is blended after
    // them.
    ApplyBlend(transparent, headMaterial.additive, !alwaysOnTop, !transparent);
    glBindVertexArray(m_bakedVao);
    PointBakedAttributes(vertices);
    // The vertex array still holds the index buffer of the last mesh drawn or built, so this
    // mesh's own is bound each time.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    // The shader's per-instance inputs hold still: no model matrix (the vertices are in the world) and white.
    glVertexAttrib4f(4, 1.0f, 0.0f, 0.0f, 0.0f);
    glVertexAttrib4f(5, 0.0f, 1.0f, 0.0f, 0.0f);
    glVertexAttrib4f(6, 0.0f, 0.0f, 1.0f, 0.0f);
    glVertexAttrib4f(7, 0.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(8, 1.0f, 1.0f, 1.0f, 1.0f);
    // The buffer may hold more copies than this run has: with 36 indices and 3 copies, 108 are
    // drawn even if it was built for 4.
    glDrawElements(GL_TRIANGLES, gpu->indexCount * copies, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Quad batches come after meshes and do not set culling themselves. A flipped or turned quad
    // would vanish if it were left on.
    glDisable(GL_CULL_FACE);
    ++m_stats.drawCalls;
    m_stats.triangles += gpu->indexCount / 3 * copies;
    return end;
}

// Draws the rest of the item list in its sorted order. Quads pile up in m_vertices as long as
// their state is the same, and a change of state or a mesh sends them off.
void GlRenderer::DrawTransparent(const Camera& /*camera*/)
{
    // Forgets the last camera's batch state, so the first quad of this one sets its own.
    m_stateSet = false;
    m_vertices.clear();
    std::size_t i = 0;
    while (i < m_items.size() && m_items[i].queue == 0) {
        ++i;
    }
    while (i < m_items.size()) {
        const DrawItem& item = m_items[i];
        Renderer* renderer = item.renderer;
        const bool onTop = item.queue == 2;
        switch (renderer->kind()) {
        case RendererKind::Mesh: {
            // The quads waiting come before this mesh in the order, so they have to be drawn
            // before it. Without the flush they would end up over it.
            Flush();
            m_stateSet = false;
            std::size_t end = i + 1;
            // Takes in only meshes that follow directly in the list, so joining them into one call
            // does not change the order of blending.
            while (end < m_items.size() && m_items[end].queue == item.queue &&
                   m_items[end].renderer->kind() == RendererKind::Mesh) {
                const auto* a = static_cast<const MeshRenderer*>(renderer);
                const auto* b = static_cast<const MeshRenderer*>(m_items[end].renderer);
                if (a->mesh != b->mesh || a->material().texture != b->material().texture ||
                    a->material().additive != b->material().additive) {
                    break;
                }
                ++end;
            }
            DrawMeshRun(i, end, true, onTop);
            i = end;
            // `i` already stands at the next item; this skips the step at the end of the loop.
            continue;
        }
        case RendererKind::Sprite:
            AddSprite(*static_cast<const SpriteRenderer*>(renderer));
            break;
        case RendererKind::Text:
            AddText(*static_cast<const TextRenderer*>(renderer));
            break;
        case RendererKind::Particles:
            AddParticles(*static_cast<const ParticleSystem*>(renderer));
            break;
        case RendererKind::Line:
            AddLine(*static_cast<const LineRenderer*>(renderer));
            break;
        }
        ++i;
    }
    // Sends the last batch. Quads left waiting would be thrown away when the next camera clears
    // m_vertices.
    Flush();
}

// ---- the quad stream -------------------------------------------------------------------------------

void GlRenderer::SetBatchState(const BatchState& state)
{
    // Has to be called before the quads it is meant for are pushed. Items in a row with equal
    // states fall through here without a flush and so share one draw call.
    if (m_stateSet && state == m_state) {
        return;
    }
    // The quads collected so far belong to the old state, so they are drawn before it is replaced.
    Flush();
    m_state = state;
    m_stateSet = true;
}

// Draws the quads waiting in m_vertices with m_state and empties the list; with none waiting it
// does nothing. The state itself stays, so PushQuad can flush a full batch and carry on with the
// same one.
void GlRenderer::Flush()
{
    if (m_vertices.empty()) {
        return;
    }
    const BatchState& s = m_state;
    const GLuint program = s.program == 1 ? m_textProgram : m_batchProgram;
    glUseProgram(program);
    glUniformMatrix4fv(s.program == 1 ? m_textViewProjection : m_batchViewProjection, 1, GL_FALSE,
                       glm::value_ptr(m_viewProjection));
    if (s.program == 1) {
        glUniform1f(m_textOutline, s.outline);
        glUniform4fv(m_textOutlineColor, 1, glm::value_ptr(s.outlineColor));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.texture);
    if (s.sampler != m_boundSampler) {
        glBindSampler(0, s.sampler);
        m_boundSampler = s.sampler;
    }
    // Quads do not write depth, so what shows among them is decided by the sorted order alone,
    // while opaque meshes in front still hide them.
    ApplyBlend(s.blend, s.additive, s.depthTest, false);
    // A negative width stands for "no clipping" and means the camera's whole rectangle. A width of
    // 0 is a real clip that hides everything.
    const glm::ivec4 scissor = s.scissor.z < 0 ? m_cameraRect : s.scissor;
    glScissor(scissor.x, scissor.y, scissor.z, scissor.w);
    const GLintptr vertices = Stream(m_vertices.data(), m_vertices.size() * sizeof(BatchVertex));
    glBindVertexArray(m_batchVao);
    // Has to follow Stream, which gives the offset and may have replaced the store.
    PointBatchAttributes(vertices);
    const auto quads = static_cast<GLsizei>(m_vertices.size() / 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++m_stats.drawCalls;
    m_stats.triangles += quads * 2;
    // Keeps the capacity, so the next batch is filled without allocating.
    m_vertices.clear();
    // Puts the camera's rectangle back, so that a mesh drawn next is not clipped by this batch's.
    if (s.scissor.z >= 0) {
        glScissor(m_cameraRect.x, m_cameraRect.y, m_cameraRect.z, m_cameraRect.w);
    }
}

// Returns the state with a scissor rectangle added when the renderer clips. The rectangle is part
// of the state, so renderers with different clips do not share a batch. A scissor is upright on
// the screen, so under a turned camera it is the box around the clip rectangle's corners.
GlRenderer::BatchState GlRenderer::Clipped(BatchState state, const Renderer& renderer) const
{
    if (!renderer.clipping) {
        return state;
    }
    // The rectangle's corners through the camera, at the renderer's depth, into the camera's pixels.
    const float z = renderer.transform().position().z;
    const glm::vec4 r = renderer.clipRect;
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    for (const glm::vec2 corner : {glm::vec2(r.x, r.y), glm::vec2(r.z, r.y), glm::vec2(r.z, r.w), glm::vec2(r.x, r.w)}) {
        const glm::vec4 clip = m_viewProjection * glm::vec4(corner, z, 1.0f);
        // A corner behind the camera has no place on the screen, and dividing by its w would
        // mirror it, so it is left out.
        if (clip.w <= 0.0f) {
            continue;
        }
        // Runs from -1 to 1 across the camera's rectangle: 0 in a rectangle at x 236 and 608 wide
        // is pixel 540.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 px(static_cast<float>(m_cameraRect.x) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(m_cameraRect.z),
                           static_cast<float>(m_cameraRect.y) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(m_cameraRect.w));
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    // Within the camera's rect; an empty or inverted rectangle shows nothing.
    const glm::ivec2 a = glm::max(glm::ivec2(glm::round(lo)), glm::ivec2(m_cameraRect.x, m_cameraRect.y));
    const glm::ivec2 b = glm::min(glm::ivec2(glm::round(hi)),
                                  glm::ivec2(m_cameraRect.x + m_cameraRect.z, m_cameraRect.y + m_cameraRect.w));
    // The size is held at 0 or more. A negative one would be read by Flush as "no clipping" and
    // show everything instead of nothing.
    state.scissor = glm::ivec4(a, glm::max(b - a, glm::ivec2(0)));
    return state;
}

// Adds one quad to the current batch, its corners going round from bottom-left to bottom-right,
// top-right and top-left, as the fixed indices expect. SetBatchState has to have been called for
// it. A full batch is drawn first, and the quad then starts the next one in the same state.
void GlRenderer::PushQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4 colors[4])
{
    if (m_vertices.size() + 4 > static_cast<std::size_t>(MAX_QUADS) * 4) {
        Flush();
    }
    for (int k = 0; k < 4; ++k) {
        m_vertices.push_back({corners[k].x, corners[k].y, corners[k].z, uvs[k].x, uvs[k].y, ToByte(colors[k].r),
                              ToByte(colors[k].g), ToByte(colors[k].b), ToByte(colors[k].a)});
    }
}

// Fills m_nearLights with the indices of the point lights whose range touches a sphere and that
// light the given layer, and returns how many there are. The next call overwrites the list, so an
// object's vertices are lit with PointLightAt before another object is asked about.
int GlRenderer::GatherPointLights(glm::vec3 center, float radius, int layer)
{
    m_nearLights.clear();
    for (std::size_t i = 0; i < m_pointLights.size(); ++i) {
        const PointLight& p = m_pointLights[i];
        const float reach = p.light->range + radius;
        const glm::vec3 d = p.position - center;
        // Compares squares to save a root: a range of 5 and a radius of 1 reach 6, so a light at
        // squared distance 30 counts and one at 36 does not.
        if (p.light->LightsLayer(layer) && glm::dot(d, d) < reach * reach) {
            m_nearLights.push_back(static_cast<int>(i));
        }
    }
    return static_cast<int>(m_nearLights.size());
}

// Sums the light reaching one point from the first `count` entries of m_nearLights, so
// GatherPointLights has to have run for the same object. A face turned straight to the light takes
// all of it, one side-on a third (0.5 / 1.5), and one turned 120 degrees or more away none.
glm::vec3 GlRenderer::PointLightAt(glm::vec3 position, glm::vec3 normal, int count) const
{
    glm::vec3 sum(0.0f);
    for (int k = 0; k < count; ++k) {
        const PointLight& p = m_pointLights[static_cast<std::size_t>(m_nearLights[static_cast<std::size_t>(k)])];
        const glm::vec3 d = p.position - position;
        const float distance = glm::length(d);
        const float attenuation = p.light->Attenuation(distance);
        if (attenuation <= 0.0f) {
            continue;
        }
        // Wrapped: a face side-on to the light still takes some of it, as a small near light would give.
        const float facing = distance > 1e-5f ? std::clamp((glm::dot(normal, d) / distance + 0.5f) / 1.5f, 0.0f, 1.0f) : 1.0f;
        sum += p.color * (attenuation * facing);
    }
    return sum;
}

// Turns a sprite into quads: one for a plain sprite, up to nine when sliced, or a tighter set that
// leaves out clear parts of the image. Texture, sampler and clip are settled first, since
// SetBatchState has to come before the first quad.
void GlRenderer::AddSprite(const SpriteRenderer& sprite)
{
    const Material& material = sprite.material();
    // A scaled or offset texture repeats across the quad, so it needs a texture of its own (not the atlas).
    const bool tiled = sprite.drawMode == SpriteRenderer::DrawMode::Simple &&
                       (material.textureScale != glm::vec2(1.0f) || material.textureOffset != glm::vec2(0.0f));
    // The sprite's own texture goes before the material's, and the material's is used when the
    // sprite names none.
    const Texture& texture = TextureFor(sprite.sprite.texture.empty() ? material.texture : sprite.sprite.texture, tiled);
    const bool onTop = material.alwaysOnTop;
    BatchState state{0, texture.id, material.additive, !onTop, 0.0f, glm::vec4(0.0f)};
    state.blend = IsTransparent(material);
    const glm::mat4 m = sprite.transform().localToWorldMatrix();
    glm::vec4 color = sprite.color * material.color;
    // Only the colour is scaled, so a brighter flare does not cover more. What goes past 1 is cut
    // off when the vertex is packed into bytes.
    color = glm::vec4(glm::vec3(color) * sprite.lightScale(), color.a);
    glm::vec4 colors[4] = {color, color, color, color};
    const glm::vec2 size = sprite.drawSize();
    // The pivot sits at the object's origin: a size of (2, 1) with pivot (0.5, 0.5) starts at (-1,
    // -0.5).
    const glm::vec2 lo = -sprite.sprite.pivot * size;
    // A lit sprite takes the point lights near it at its vertices (its face looks along its -z).
    int lights = 0;
    glm::vec3 normal(0.0f, 0.0f, -1.0f);
    if (!m_pointLights.empty() && material.shader == "LitSprite") {
        // The quad's diagonal in the world; half its length is the radius of the sphere tested
        // against the lights. The fourth component is 0, so the object's position does not enter
        // into it.
        const glm::vec3 extent = glm::vec3(m * glm::vec4(size, 0.0f, 0.0f));
        lights = GatherPointLights(glm::vec3(m * glm::vec4(lo + 0.5f * size, 0.0f, 1.0f)), 0.5f * glm::length(extent),
                                   sprite.gameObject().layer());
        const glm::vec3 facing = -glm::vec3(m[2]);
        // An object scaled to nothing along z has no direction to normalise, and the default
        // normal is kept.
        if (glm::dot(facing, facing) > 1e-12f) {
            normal = glm::normalize(facing);
        }
    }
    glm::vec4 uv = texture.uv;
    // Flipping swaps the ends of the texture range and leaves the corners alone, so the quad stays
    // where it is whatever its pivot.
    if (sprite.flipX) {
        std::swap(uv.x, uv.z);
    }
    if (sprite.flipY) {
        std::swap(uv.y, uv.w);
    }
    // Column and row edges: one cell when simple, three each when sliced.
    float xs[4] = {lo.x, lo.x + size.x, 0, 0};
    float ys[4] = {lo.y, lo.y + size.y, 0, 0};
    float us[4] = {uv.x, uv.z, 0, 0};
    float vs[4] = {uv.y, uv.w, 0, 0};
    if (tiled) {
        const glm::vec2 k = material.textureScale;
        const glm::vec2 o = material.textureOffset;
        // A scale of 4 and an offset of 0.5 on the range 0 to 1 run from 0.5 to 4.5, which is four
        // repeats. Working from the ends of the range keeps this right for a flipped texture too.
        us[0] = uv.x + (uv.z - uv.x) * o.x;
        us[1] = uv.x + (uv.z - uv.x) * (k.x + o.x);
        vs[0] = uv.y + (uv.w - uv.y) * o.y;
        vs[1] = uv.y + (uv.w - uv.y) * (k.y + o.y);
    }
    // Tried only for simple sprites from an image file, whose size in texels is known. It has to
    // be settled before SetBatchState because the sampler is part of the state.
    if (texture.size.x > 0 && sprite.drawMode == SpriteRenderer::DrawMode::Simple && Magnified(m, xs, ys, us, vs, texture.size)) {
        state.sampler = m_magnifiedSamplers[texture.repeat ? 1 : 0];
    }
    SetBatchState(Clipped(state, sprite));
    // Leaving out clear cells is right only with blending on, where a clear texel changes nothing.
    // A lit sprite is excluded because its light is worked out at the four corners of the whole
    // quad. A false answer comes before anything is pushed, so the sprite can still be drawn whole
    // below.
    if (lights == 0 && tiled && texture.cells && state.blend &&
        AddSparseQuad(m, xs, ys, us, vs, colors[0], *texture.cells)) {
        return;
    }
    if (lights == 0 && !tiled && sprite.drawMode == SpriteRenderer::DrawMode::Simple) {
        const std::string& name = sprite.sprite.texture.empty() ? material.texture : sprite.sprite.texture;
        // Above 0 when the shape's visible part fits in a circle; the reach is then that circle's
        // size in half-widths of the quad.
        const float reach = name.starts_with("shape:") ? ShapeAtlas::RoundReach(std::string_view(name).substr(6)) : 0.0f;
        if (reach > 0.0f) {
            AddRoundQuad(m, lo, size, uv, reach, colors[0]);
            return;
        }
    }
    int cells = 1;
    const glm::vec4 b = sprite.sprite.border;
    if (sprite.drawMode == SpriteRenderer::DrawMode::Sliced && (b.x + b.y + b.z + b.w) > 0.0f) {
        cells = 3;
        // Corner sizes in local units keep the sprite's own proportions, shrunk when the quad is smaller.
        float left = b.x * sprite.sprite.size.x;
        float right = b.z * sprite.sprite.size.x;
        float bottom = b.y * sprite.sprite.size.y;
        float top = b.w * sprite.sprite.size.y;
        // When the borders together are wider than the quad they shrink in proportion: a sprite of
        // size 1 with borders of 0.25 on a quad 0.4 wide gets a factor of 0.8, so each side is 0.2
        // and the middle has no width. Without this the columns would overlap.
        const float fx = (left + right) > size.x ? size.x / (left + right) : 1.0f;
        const float fy = (bottom + top) > size.y ? size.y / (bottom + top) : 1.0f;
        left *= fx;
        right *= fx;
        bottom *= fy;
        top *= fy;
        const float x[4] = {lo.x, lo.x + left, lo.x + size.x - right, lo.x + size.x};
        const float y[4] = {lo.y, lo.y + bottom, lo.y + size.y - top, lo.y + size.y};
        // The texture edges keep the full border fractions even when the corners were shrunk, so a
        // small panel shows its corners smaller, not cut off.
        const float u[4] = {uv.x, uv.x + (uv.z - uv.x) * b.x, uv.z - (uv.z - uv.x) * b.z, uv.z};
        const float v[4] = {uv.y, uv.y + (uv.w - uv.y) * b.y, uv.w - (uv.w - uv.y) * b.w, uv.w};
        std::copy(x, x + 4, xs);
        std::copy(y, y + 4, ys);
        std::copy(u, u + 4, us);
        std::copy(v, v + 4, vs);
    }
    for (int row = 0; row < cells; ++row) {
        for (int col = 0; col < cells; ++col) {
            const glm::vec3 corners[4] = {
                glm::vec3(m * glm::vec4(xs[col], ys[row], 0.0f, 1.0f)),
                glm::vec3(m * glm::vec4(xs[col + 1], ys[row], 0.0f, 1.0f)),
                glm::vec3(m * glm::vec4(xs[col + 1], ys[row + 1], 0.0f, 1.0f)),
                glm::vec3(m * glm::vec4(xs[col], ys[row + 1], 0.0f, 1.0f)),
            };
            const glm::vec2 uvs[4] = {{us[col], vs[row]}, {us[col + 1], vs[row]}, {us[col + 1], vs[row + 1]},
                                      {us[col], vs[row + 1]}};
            for (int k = 0; k < 4 && lights > 0; ++k) {
                // Light is added to the sprite's own brightness: a light of 0.5 turns 0.6 into
                // 0.9. Each corner has its own value and the GPU blends between them.
                colors[k] = glm::vec4(glm::vec3(color) * (glm::vec3(1.0f) + PointLightAt(corners[k], normal, lights)), color.a);
            }
            PushQuad(corners, uvs, colors);
        }
    }
}

// Tells whether a quad shows its texture larger than its texels, so that the sampler without
// levels gives the same picture. Any doubt, such as a corner behind the camera or a tilted quad,
// answers false and keeps the texture's own filter.
bool GlRenderer::Magnified(const glm::mat4& m, const float xs[2], const float ys[2], const float us[2],
                           const float vs[2], glm::ivec2 texels) const
{
    // The quad's origin and its two edges, in pixels of the camera.
    glm::vec2 px[3];
    float w[3];
    const glm::vec2 local[3] = {{xs[0], ys[0]}, {xs[1], ys[0]}, {xs[0], ys[1]}};
    for (int k = 0; k < 3; ++k) {
        const glm::vec4 clip = m_viewProjection * (m * glm::vec4(local[k], 0.0f, 1.0f));
        if (clip.w <= 0.0f) {
            return false;
        }
        w[k] = clip.w;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // The rectangle's own position is left out, as only differences between these points are
        // used.
        px[k] = (ndc * 0.5f + 0.5f) * glm::vec2(static_cast<float>(m_cameraRect.z), static_cast<float>(m_cameraRect.w));
    }
    // Only a quad facing the camera with square corners has the same texels per pixel all over.
    if (std::abs(w[1] - w[0]) > 1e-3f * w[0] || std::abs(w[2] - w[0]) > 1e-3f * w[0]) {
        return false;
    }
    const glm::vec2 across = px[1] - px[0];
    const glm::vec2 up = px[2] - px[0];
    const float acrossLength = glm::length(across);
    const float upLength = glm::length(up);
    // Also refuses edges shorter than a pixel, which keeps the divisions below away from zero.
    if (acrossLength < 1.0f || upLength < 1.0f || std::abs(glm::dot(across, up)) > 1e-3f * acrossLength * upLength) {
        return false;
    }
    // Texels per pixel along each edge; the level the GPU picks grows with the larger one, and below one
    // texel per pixel it samples the largest level (a small margin keeps rounding on that side).
    const float alongU = std::abs(us[1] - us[0]) * static_cast<float>(texels.x) / acrossLength;
    const float alongV = std::abs(vs[1] - vs[0]) * static_cast<float>(texels.y) / upLength;
    // 256 texels over 512 pixels are 0.5 a pixel, which is magnified; over 200 pixels they are
    // 1.28, and the smaller levels are needed.
    return std::max(alongU, alongV) < 0.98f;
}

// Draws a repeating texture as one quad for each run of showing cells in each row of cells, cut to
// the quad's edges. On false nothing has been pushed and the caller draws the quad whole; true may
// also mean that no cell showed and nothing was drawn.
bool GlRenderer::AddSparseQuad(const glm::mat4& m, const float xs[2], const float ys[2], const float us[2],
                               const float vs[2], const glm::vec4& color, const SparseCells& cells)
{
    const float du = us[1] - us[0];
    const float dv = vs[1] - vs[0];
    // Both spans are divided by below, and a quad stretched from a single texel has no cells to
    // walk.
    if (std::abs(du) < 1e-6f || std::abs(dv) < 1e-6f) {
        return false;
    }
    // A flipped sprite has its ends the wrong way round, while the walk over the cells needs them
    // in rising order.
    const float uLo = std::min(us[0], us[1]);
    const float uHi = std::max(us[0], us[1]);
    const float vLo = std::min(vs[0], vs[1]);
    const float vHi = std::max(vs[0], vs[1]);
    // Counts cells across all repeats and not just one: with 8 columns, a u range from 0.5 to 4.5
    // covers cells 4 to 36. Rounding outwards takes in the cells cut by the edges.
    const auto c0 = static_cast<long>(std::floor(uLo * static_cast<float>(cells.columns)));
    const auto c1 = static_cast<long>(std::ceil(uHi * static_cast<float>(cells.columns)));
    const auto r0 = static_cast<long>(std::floor(vLo * static_cast<float>(cells.rows)));
    const auto r1 = static_cast<long>(std::ceil(vHi * static_cast<float>(cells.rows)));
    if ((c1 - c0) * (r1 - r0) > (1L << 18)) {
        return false; // tiled so finely that the cells would cost more than they spare
    }
    // Brings a cell number of any repeat back into the image, below zero too: with 8 columns, -1
    // gives 7 and 9 gives 1.
    const auto wrap = [](long i, int n) { return static_cast<int>(((i % n) + n) % n); };
    const glm::vec4 colors[4] = {color, color, color, color};
    for (long r = r0; r < r1; ++r) {
        const int row = wrap(r, cells.rows);
        const float va = std::max(vLo, static_cast<float>(r) / static_cast<float>(cells.rows));
        const float vb = std::min(vHi, static_cast<float>(r + 1) / static_cast<float>(cells.rows));
        // Turns a texture coordinate back into a fraction of the quad's height. For a flipped
        // range t0 comes out above t1 and the quad winds the other way, which does no harm as
        // quads are drawn without culling.
        const float t0 = (va - vs[0]) / dv;
        const float t1 = (vb - vs[0]) / dv;
        long c = c0;
        while (c < c1) {
            if (!cells.At(wrap(c, cells.columns), row)) {
                ++c;
                continue;
            }
            const long start = c;
            // Neighbouring cells join into one quad, also over the seam between two repeats,
            // because the count goes on and only the lookup wraps.
            while (c < c1 && cells.At(wrap(c, cells.columns), row)) {
                ++c;
            }
            // Cut to the quad's own range, since its first and last cells may be covered only in
            // part.
            const float ua = std::max(uLo, static_cast<float>(start) / static_cast<float>(cells.columns));
            const float ub = std::min(uHi, static_cast<float>(c) / static_cast<float>(cells.columns));
            const float s0 = (ua - us[0]) / du;
            const float s1 = (ub - us[0]) / du;
            auto at = [&](float s, float t) {
                return glm::vec3(m * glm::vec4(xs[0] + s * (xs[1] - xs[0]), ys[0] + t * (ys[1] - ys[0]), 0.0f, 1.0f));
            };
            const glm::vec3 corners[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
            const glm::vec2 uvs[4] = {{us[0] + s0 * du, vs[0] + t0 * dv}, {us[0] + s1 * du, vs[0] + t0 * dv},
                                      {us[0] + s1 * du, vs[0] + t1 * dv}, {us[0] + s0 * du, vs[0] + t1 * dv}};
            PushQuad(corners, uvs, colors);
        }
    }
    return true;
}

// Draws a round shape as an octagon instead of a square, which spares the GPU the clear corners.
// Position and texture coordinate come from the same fractions of the quad, so the picture is the
// same as on the full square.
void GlRenderer::AddRoundQuad(const glm::mat4& m, glm::vec2 lo, glm::vec2 size, const glm::vec4& uv, float reach,
                              const glm::vec4& color)
{
    // The octagon around the circle of `reach` (in half-widths of the quad), as fractions of the quad.
    constexpr float COS = 0.923879533f; // cos 22.5 degrees
    constexpr float SIN = 0.382683432f;
    // The octagon's corners have to lie further out than the circle for its sides to touch it,
    // hence the division by the cosine. A reach of 1 gives d = 0.541, far = 1, near = 0.707 and
    // lo1 = 0.293, and the octagon covers about 83 percent of the square.
    const float d = 0.5f * std::min(reach, 1.0f / COS) / COS;
    // Held at the quad's edge: a circle reaching past it must not take in texels of the
    // neighbouring shapes in the atlas.
    const float far = std::min(0.5f + d * COS, 1.0f);
    const float near = 0.5f + d * SIN;
    const float lo0 = 1.0f - far;
    const float lo1 = 1.0f - near;
    auto corner = [&](float s, float t) { return glm::vec3(m * glm::vec4(lo + glm::vec2(s, t) * size, 0.0f, 1.0f)); };
    auto tex = [&](float s, float t) { return glm::vec2(uv.x + s * (uv.z - uv.x), uv.y + t * (uv.w - uv.y)); };
    const glm::vec4 colors[4] = {color, color, color, color};
    // Bottom trapezoid, middle band, top trapezoid: each four points counter-clockwise.
    const glm::vec2 quads[3][4] = {{{lo1, lo0}, {near, lo0}, {far, lo1}, {lo0, lo1}},
                                   {{lo0, lo1}, {far, lo1}, {far, near}, {lo0, near}},
                                   {{lo0, near}, {far, near}, {near, far}, {lo1, far}}};
    for (const auto& q : quads) {
        const glm::vec3 corners[4] = {corner(q[0].x, q[0].y), corner(q[1].x, q[1].y), corner(q[2].x, q[2].y),
                                      corner(q[3].x, q[3].y)};
        const glm::vec2 uvs[4] = {tex(q[0].x, q[0].y), tex(q[1].x, q[1].y), tex(q[2].x, q[2].y), tex(q[3].x, q[3].y)};
        PushQuad(corners, uvs, colors);
    }
}

// Adds one quad for each glyph. Outline width and colour are part of the batch state, so texts
// that differ in them are drawn in separate calls, while texts that agree can share one.
void GlRenderer::AddText(const TextRenderer& text)
{
    const std::vector<TextRenderer::GlyphQuad>& quads = text.quads();
    if (quads.empty()) {
        return;
    }
    const Material& material = text.material();
    // Outline in distance units: the atlas holds SPREAD pixels of distance on each side of 0.5.
    const float outline = std::clamp(text.outlineWidth * Font::PIXEL_SIZE / (2.0f * Font::SPREAD), 0.0f, 0.45f);
    SetBatchState(Clipped({1, FontTexture(), material.additive, !material.alwaysOnTop, outline, text.outlineColor}, text));
    const glm::mat4 m = text.transform().localToWorldMatrix();
    const glm::vec4 tint = text.color * material.color;
    glm::vec4 colors[4] = {tint, tint, tint, tint};
    if (text.enableVertexGradient) {
        const VertexGradient& g = text.activeGradient();
        // The order is that of the corners below. The gradient runs over each glyph on its own and
        // not over the whole text.
        colors[0] = g.bottomLeft * tint;
        colors[1] = g.bottomRight * tint;
        colors[2] = g.topRight * tint;
        colors[3] = g.topLeft * tint;
    }
    for (const TextRenderer::GlyphQuad& q : quads) {
        const glm::vec3 corners[4] = {
            glm::vec3(m * glm::vec4(q.min.x, q.min.y, 0.0f, 1.0f)),
            glm::vec3(m * glm::vec4(q.max.x, q.min.y, 0.0f, 1.0f)),
            glm::vec3(m * glm::vec4(q.max.x, q.max.y, 0.0f, 1.0f)),
            glm::vec3(m * glm::vec4(q.min.x, q.max.y, 0.0f, 1.0f)),
        };
        // Atlas rows run from the top: the quad's bottom takes the glyph's last row.
        const glm::vec2 uvs[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y},
                                  {q.uvMin.x, q.uvMin.y}};
        PushQuad(corners, uvs, colors);
    }
}

// Adds one quad for each particle, turned to face the camera by building it from the camera's
// right and up directions. A system is drawn with one state, so its particles go out together in
// the order of their list.
void GlRenderer::AddParticles(const ParticleSystem& system)
{
    const std::vector<Particle>& particles = system.particles();
    if (particles.empty()) {
        return;
    }
    const Material& material = system.material();
    const Texture& texture = TextureFor(material.texture, false);
    SetBatchState(Clipped({0, texture.id, material.additive, !material.alwaysOnTop, 0.0f, glm::vec4(0.0f)}, system));
    const bool local = system.simulationSpace == ParticleSystem::SimulationSpace::Local;
    const glm::mat4 m = system.transform().localToWorldMatrix();
    // Particles simulated in world space are already in world units. Local ones follow the object,
    // with its x scale used for both sides.
    const float scale = local ? system.transform().lossyScale().x : 1.0f;
    const glm::vec2 uvs[4] = {{texture.uv.x, texture.uv.y}, {texture.uv.z, texture.uv.y}, {texture.uv.z, texture.uv.w},
                              {texture.uv.x, texture.uv.w}};
    for (const Particle& p : particles) {
        // Age as a fraction, from 0 at birth to 1 at the end: 0.5 left of a lifetime of 2 gives
        // 0.75, and a size going from 1 to 0 is then 0.25 of the start size.
        const float t = 1.0f - p.remainingLifetime / p.startLifetime;
        float size = p.startSize * scale;
        if (system.sizeOverLifetimeEnabled) {
            size *= system.sizeAtStart + (system.sizeAtEnd - system.sizeAtStart) * t;
        }
        glm::vec4 color = p.startColor * material.color;
        if (system.colorOverLifetimeEnabled) {
            color *= system.colorOverLifetime.Evaluate(t);
        }
        const glm::vec3 center = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
        const float angle = glm::radians(p.rotation);
        // Half the size, because the corners lie `right` and `up` on both sides of the centre. The
        // rotation turns the two directions in the plane of the screen.
        const float c = std::cos(angle) * size * 0.5f;
        const float s = std::sin(angle) * size * 0.5f;
        const glm::vec3 right = m_cameraRight * c + m_cameraUp * s;
        const glm::vec3 up = m_cameraUp * c - m_cameraRight * s;
        const glm::vec3 corners[4] = {center - right - up, center + right - up, center + right + up, center - right + up};
        const glm::vec4 colors[4] = {color, color, color, color};
        PushQuad(corners, uvs, colors);
    }
}

// Adds one quad for each stretch between neighbouring points, with width, colour and texture
// following the distance along the line. Fewer than two points, or points all in one place, draw
// nothing.
void GlRenderer::AddLine(const LineRenderer& line)
{
    const std::vector<glm::vec3>& points = line.positions;
    if (points.size() < 2) {
        return;
    }
    const Material& material = line.material();
    const bool tile = line.textureMode == LineRenderer::TextureMode::Tile;
    // Texture coordinates leave the range 0 to 1 when the line tiles or scrolls, so it needs the
    // texture that repeats.
    const bool scrolls = tile || line.textureScrollSpeed != 0.0f;
    const Texture& texture = TextureFor(material.texture, scrolls);
    SetBatchState(Clipped({0, texture.id, material.additive, !material.alwaysOnTop, 0.0f, glm::vec4(0.0f)}, line));
    const glm::mat4 m = line.transform().localToWorldMatrix();
    auto world = [&](std::size_t i) { return line.useWorldSpace ? points[i] : glm::vec3(m * glm::vec4(points[i], 1.0f)); };
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        total += glm::length(world(i) - world(i - 1));
    }
    // The fractions along the line are divided by this length.
    if (total <= 0.0f) {
        return;
    }
    // Per point: the side direction (averaged at joints) and the distance along the line.
    auto side = [&](std::size_t i) {
        glm::vec3 dir(0.0f);
        // An end point has one neighbour and takes that stretch's direction; a point between two
        // takes the sum of both, which halves the angle at the bend. The tiny shift in x keeps
        // normalize from dividing by zero when two points are the same.
        if (i + 1 < points.size()) {
            dir += glm::normalize(world(i + 1) - world(i) + glm::vec3(1e-9f, 0.0f, 0.0f));
        }
        if (i > 0) {
            dir += glm::normalize(world(i) - world(i - 1) + glm::vec3(1e-9f, 0.0f, 0.0f));
        }
        glm::vec3 n(-dir.y, dir.x, 0.0f);
        const float len = glm::length(n);
        // A line that turns straight back has directions that cancel, and one along z has no side
        // in the x/y plane. Both get the y axis, so the corners stay finite.
        return len > 1e-6f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    };
    const float width0 = std::max(line.startWidth, 1e-4f);
    const float uSpan = texture.uv.z - texture.uv.x;
    auto uAt = [&](float along) {
        // Tiling counts in tile lengths: 3 units along with a tile of 1.5 is 2 repeats. With no
        // tile length set, the start width serves, held above zero so that it can be divided by.
        // Otherwise the texture is stretched once over the whole line.
        const float lengths = tile ? along / (line.textureTileLength > 0.0f ? line.textureTileLength : width0) : along / total;
        return texture.uv.x + (lengths - line.textureOffset()) * uSpan;
    };
    float along = 0.0f;
    glm::vec3 prev = world(0);
    glm::vec3 prevSide = side(0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 cur = world(i);
        const float step = glm::length(cur - prev);
        const float t0 = along / total;
        const float t1 = (along + step) / total;
        // Half the width at this point, as it is laid off to both sides: a line going from 0.4 to
        // 0 is 0.2 wide at its middle, which gives 0.1.
        const float w0 = (line.startWidth + (line.endWidth - line.startWidth) * t0) * 0.5f;
        const float w1 = (line.startWidth + (line.endWidth - line.startWidth) * t1) * 0.5f;
        const glm::vec3 curSide = side(i);
        const glm::vec4 c0 = line.colorGradient.Evaluate(t0) * material.color;
        const glm::vec4 c1 = line.colorGradient.Evaluate(t1) * material.color;
        // The far corners use the same side direction and width as the next stretch's near
        // corners, so the quads meet at a bend without a gap.
        const glm::vec3 corners[4] = {prev - prevSide * w0, cur - curSide * w1, cur + curSide * w1, prev + prevSide * w0};
        const float u0 = uAt(along);
        const float u1 = uAt(along + step);
        const glm::vec2 uvs[4] = {{u0, texture.uv.y}, {u1, texture.uv.y}, {u1, texture.uv.w}, {u0, texture.uv.w}};
        const glm::vec4 colors[4] = {c0, c1, c1, c0};
        PushQuad(corners, uvs, colors);
        // Carried over to the next stretch, so widths, colours and texture go on from where this
        // one ended.
        along += step;
        prev = cur;
        prevSide = curSide;
    }
}

} // namespace kelvane
