#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Graphics.h"
#include "platform/render/gles/ShapeAtlas.h"

namespace kelvane {

class Camera;
class Image;
class Light;
class LineRenderer;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class Renderer;
class Runtime;
class SpriteRenderer;
class TextRenderer;
struct Material;

// The GL ES 3.0 renderer. Needs a current GL ES 3.0 context (the window back-end makes one). Each
// camera's pass draws opaque meshes first (instanced, by shape and material kind), then everything
// transparent in sorting order, packed into one streamed quad buffer and flushed only when the
// texture, shader or blending changes. All per-frame storage is kept between frames, so a warm scene
// draws without allocating.
class GlRenderer : public Graphics {
public:
    // `present` shows the back buffer (swaps the window); `drawableSize` gives its size in pixels.
    GlRenderer(Runtime& run, std::function<void()> present, std::function<glm::ivec2()> drawableSize);
    ~GlRenderer() override;

    // Compiles the shaders and makes the shared buffers; false (logged) when the context cannot.
    bool Initialize();

    void Render() override;
    void DrawFrame() override;
    bool ReadFrame(Image& out) override;
    bool RequestScreenshot(const std::string& path) override;
    void SetImageTexture(const std::string& name, const Image* image) override;
    bool available() const override { return m_ready; }
    Stats stats() const override { return m_stats; }

    // Which cells of a mostly clear texture hold anything (alpha above 0, widened by what filtering
    // reaches), so a quad of it can be drawn as the runs of those cells alone.
    struct SparseCells {
        static constexpr int CELL = 16; // texels a side
        static constexpr int REACH = 2; // texels of filtering around what shows
        static constexpr std::size_t MAX_RUNS = 256; // of cells in a row, over the whole texture
        int columns = 0;
        int rows = 0;                   // from the image's top row, as the texture holds them
        std::vector<std::uint8_t> shows; // columns x rows
        bool At(int column, int row) const
        {
            return shows[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] != 0;
        }
    };
    // The cells of an image that show, or none when the image is not mostly clear.
    static SparseCells FindSparseCells(const Image& image);
    // Whether the quad of local corners `xs` x `ys` under `m`, showing texture coordinates `us` x `vs` of a
    // texture of `texels`, covers more than a pixel with each texel in both directions on the screen (then
    // the GPU samples the largest level only, and the mipmaps can be left out of the sampling).
    bool Magnified(const glm::mat4& m, const float xs[2], const float ys[2], const float us[2], const float vs[2],
                   glm::ivec2 texels) const;

private:
    struct Texture {
        GLuint id = 0;
        glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f}; // bottom-left (x, y), top-right (z, w)
        const SparseCells* cells = nullptr;   // for a mostly clear image
        glm::ivec2 size{0};                   // texels of an image with mipmaps; 0 for the others
        bool repeat = false;
    };
    // A mesh as the GPU needs it: its triangles, repeated for `copies` baked copies.
    struct GpuMesh {
        GLuint vao = 0; // unused: baked meshes share m_bakedVao
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        std::uint32_t vertexCount = 0;
        int copies = 0;
        std::uint64_t version = 0;
        std::int64_t lastUsedFrame = 0;
        std::vector<std::uint32_t> triangles; // what the copies repeat
    };
    struct Target {
        GLuint fbo = 0;
        GLuint color = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
    };
    struct BatchVertex {
        float x, y, z;
        float u, v;
        std::uint8_t r, g, b, a;
    };
    struct BatchState {
        int program = 0; // 0 quads, 1 text
        GLuint texture = 0;
        bool additive = false;
        bool depthTest = true;
        float outline = 0.0f;
        glm::vec4 outlineColor{0.0f};
        glm::ivec4 scissor{0, 0, -1, -1}; // x, y, w, h in pixels of the target; w < 0: the camera's rect
        bool blend = true; // false for an opaque sprite: drawn over what lies behind without reading it
        GLuint sampler = 0; // 0: the texture's own filtering; else one that skips the mipmaps (magnified quads)
        bool operator==(const BatchState& o) const
        {
            return program == o.program && texture == o.texture && additive == o.additive &&
                   depthTest == o.depthTest && outline == o.outline && outlineColor == o.outlineColor &&
                   scissor == o.scissor && blend == o.blend && sampler == o.sampler;
        }
    };
    struct DrawItem {
        Renderer* renderer = nullptr;
        int queue = 0; // 0 opaque, 1 transparent, 2 always on top
        int layer = 0;
        int order = 0;
        float distance = 0.0f;
        std::uint64_t key = 0; // opaque batching key
        std::uint32_t sequence = 0;
    };
    // One vertex of a mesh copy in world space (see DrawMeshRun).
    struct BakedVertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 emission; // rgb added light, a glossiness
        glm::vec3 pointLight; // what the point lights near it give, multiplying the base colour
    };
    // A point light of the frame, in world space.
    struct PointLight {
        glm::vec3 position{0.0f};
        glm::vec3 color{0.0f}; // times intensity
        const Light* light = nullptr;
    };

    void DrawCamera(Camera& camera, glm::ivec4 view);
    void CollectItems(const Camera& camera);
    void DrawOpaque(const Camera& camera);
    void DrawTransparent(const Camera& camera);
    std::size_t DrawMeshRun(std::size_t first, std::size_t end, bool transparent, bool alwaysOnTop);
    void Flush();
    void SetBatchState(const BatchState& state);
    void PushQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4 colors[4]);
    void AddSprite(const SpriteRenderer& sprite);
    // A tiled quad (corner x and y in the sprite's space, texture coordinates at them, repeating) drawn
    // as the rows of runs of the texture's cells that show anything; false when that would not pay.
    bool AddSparseQuad(const glm::mat4& m, const float xs[2], const float ys[2], const float us[2], const float vs[2],
                       const glm::vec4& color, const SparseCells& cells);
    // A round shape's quad drawn as the octagon around what it shows (its centre band and two trapezoids).
    void AddRoundQuad(const glm::mat4& m, glm::vec2 lo, glm::vec2 size, const glm::vec4& uv, float reach,
                      const glm::vec4& color);

    // The batch state of a renderer's quads: the state given, with the renderer's clip rectangle.
    BatchState Clipped(BatchState state, const Renderer& renderer) const;
    void AddText(const TextRenderer& text);
    void AddParticles(const ParticleSystem& particles);
    void AddLine(const LineRenderer& line);
    // Picks the frame's point lights on `layer` that reach a sphere at `center`; returns how many.
    int GatherPointLights(glm::vec3 center, float radius, int layer);
    // The light the gathered point lights give a surface at `position` facing `normal`.
    glm::vec3 PointLightAt(glm::vec3 position, glm::vec3 normal, int count) const;

    const Texture& TextureFor(const std::string& name, bool repeat);
    GLuint FontTexture();
    GpuMesh* MeshFor(const Mesh& mesh, int copies);
    Target* TargetFor(const RenderTexture& texture);
    void ApplyBlend(bool transparent, bool additive, bool depthTest, bool depthWrite);
    void ReleaseUnusedMeshes();
    // Copies `bytes` into the stream buffer and returns where they start. The buffer is written as a
    // ring through unsynchronised maps, so the driver neither waits for earlier draws nor copies.
    GLintptr Stream(const void* data, std::size_t bytes);
    // Makes room for `bytes` in one go, so that the writes of one draw never straddle a new store.
    void ReserveStream(std::size_t bytes);
    void PointBakedAttributes(GLintptr offset);
    void PointBatchAttributes(GLintptr offset);

    Runtime& m_run;
    std::function<void()> m_present;
    std::function<glm::ivec2()> m_drawableSize;
    bool m_ready = false;
    std::int64_t m_frame = 0;
    Stats m_stats;
    std::string m_pendingScreenshot;

    GLuint m_batchProgram = 0;
    GLuint m_textProgram = 0;
    GLuint m_meshProgram = 0;
    GLint m_batchViewProjection = -1;
    GLint m_textViewProjection = -1;
    GLint m_textOutline = -1;
    GLint m_textOutlineColor = -1;
    GLint m_meshViewProjection = -1;
    GLint m_meshLit = -1;
    GLint m_meshLightDirection = -1;
    GLint m_meshLightColor = -1;
    GLint m_meshAmbient = -1;
    GLint m_meshCameraPosition = -1;
    GLint m_meshTextured = -1;
    GLuint m_batchVao = 0;
    GLuint m_bakedVao = 0;
    GLuint m_batchIbo = 0;
    GLuint m_stream = 0;            // vertices of quads, instances and changing meshes, as a ring
    GLsizeiptr m_streamSize = 0;    // bytes
    GLsizeiptr m_streamOffset = 0;  // where the next write goes
    std::uint64_t m_streamGeneration = 1; // counts fresh stores of the ring
    GLuint m_white = 0;
    GLuint m_magnifiedSamplers[2] = {0, 0}; // no mipmaps: clamped, repeating
    GLuint m_boundSampler = 0;
    GLuint m_fontTexture = 0;
    bool m_fontTried = false;

    ShapeAtlas m_shapes;
    Texture m_shapeTexture;
    Texture m_whiteTexture;
    std::unordered_map<std::string, Texture> m_textures;       // shapes (atlas regions) and files
    std::unordered_map<std::string, Texture> m_repeatTextures; // the same, alone, for repeating along lines
    Texture m_targetTexture;
    std::unordered_map<std::string, bool> m_missingTextures;
    std::unordered_map<std::string, Texture> m_imageTextures;  // pictures held in memory, by name
    std::unordered_map<GLuint, SparseCells> m_sparseCells; // by texture; elements keep their place
    std::unordered_map<std::uint64_t, GpuMesh> m_meshes;
    std::unordered_map<const RenderTexture*, Target> m_targets;

    std::vector<Camera*> m_cameras;
    glm::ivec4 m_cameraRect{0}; // the current camera's pixel rect (x, y, w, h)
    std::vector<DrawItem> m_items;
    std::vector<BatchVertex> m_vertices;
    std::vector<BakedVertex> m_baked;           // one run of mesh copies on its way to the GPU
    std::vector<std::uint32_t> m_indexScratch; // a mesh's repeated triangles on their way
    BatchState m_state;
    bool m_stateSet = false;
    glm::mat4 m_viewProjection{1.0f};
    glm::vec3 m_cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 m_cameraUp{0.0f, 1.0f, 0.0f};
    glm::vec3 m_cameraPosition{0.0f};
    glm::vec3 m_lightDirection{0.0f};
    glm::vec3 m_lightColor{1.0f};
    glm::vec3 m_ambient{0.35f};
    std::vector<PointLight> m_pointLights; // this frame's
    std::vector<int> m_nearLights;        // those reaching the renderer at hand (indices)
};

} // namespace kelvane
