#pragma once
// The one place that talks OpenGL ES 3.0. The window makes a device once its context is
// current; everything else (meshes, textures, shaders, render images) stays GL-free and gets
// its GPU copy from here on first use, refreshed when its version changes. With no device
// (headless) nothing here is ever reached.
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ft {
class Mesh;
class Shader;
class Texture;
struct RenderImage;
class Material;

/// What one frame cost; the renderer adds to it as it draws.
struct RenderStats
{
    int drawCalls = 0;
    int triangles = 0;
    /// Objects drawn (instances count one each).
    int objects = 0;
    /// Of the frame's cost, what the sun's depth map took (not in the counts above).
    int shadowDrawCalls = 0;
    int shadowTriangles = 0;
};

/// Per-object data of an instanced draw: vertex attributes 4..9 of the mesh shaders.
struct InstanceData
{
    Mat4 model{1.0f};
    Vec4 color{1.0f};
    Vec4 params{0.0f}; ///< x: "_IlluminValue"
};

/// Vertices streamed each frame (line renderers).
struct StreamVertex
{
    Vec3 position;
    Vec4 color;
};

class GraphicsDevice
{
public:
    /// The window's GL context must be current.
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    /// The live device, or null (headless, or before the window opened).
    static GraphicsDevice* Current();

    RenderStats stats;
    void ResetStats() { stats = {}; }

    struct Uniform
    {
        int location = -1;
        unsigned type = 0;
    };
    /// Lets uniform tables be searched by string_view without making strings.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Program
    {
        unsigned id = 0;
        bool failed = false;
        std::unordered_map<std::string, Uniform, NameHash, std::equal_to<>> uniforms;
        const Uniform* Find(std::string_view name) const;
    };
    /// Makes the shader's program current (compiling it on first use); null when it does not
    /// compile, which is reported once with the shader's name and the compiler's log.
    Program* Use(const Shader& shader);
    void SetFloat(const Program& p, std::string_view name, float v);
    void SetVec3(const Program& p, std::string_view name, const Vec3& v);
    void SetVec4(const Program& p, std::string_view name, const Vec4& v);
    void SetMat4(const Program& p, std::string_view name, const Mat4& m);
    /// Binds a texture (white when null) to `unit` and points the sampler uniform at it.
    void SetTexture(const Program& p, std::string_view name, int unit, Texture* texture);
    /// The material's floats, colours and textures, by their names; textures from `firstUnit`.
    /// "_MainTex" is left to the caller (a mesh's picture, or a Blit's source).
    void ApplyMaterial(const Program& p, const Material& material, int firstUnit);

    /// Makes the sun's square depth map of `size` texels the target (made or resized on demand)
    /// and clears it; what is drawn next writes only depth.
    void BeginShadowMap(int size);
    /// Binds the sun's depth map for filtered depth comparisons ("sampler2DShadow") to `unit`; a
    /// fully lit one-texel map when none was drawn yet, so the sampler always reads something.
    void SetShadowMap(const Program& p, std::string_view name, int unit);

    /// Draws into the image (its whole area, or `viewport` of it), or into the window: the
    /// whole window for null, a camera's pixel rectangle for a screen region.
    void BindTarget(RenderImage* target, const Rect* viewport = nullptr);
    void Clear(bool color, const Color& clearColor, bool depth);

    enum class Blend
    {
        Off,
        Alpha
    };
    void SetState(bool depthTest, bool depthWrite, bool cullBack, Blend blend, bool polygonOffset = false);
    /// Pushes depth away from the sun in proportion to the slope while casters draw into the
    /// depth map, so lit surfaces do not shadow themselves.
    void SetShadowCasterState();

    void DrawMeshInstanced(const Mesh& mesh, const InstanceData* instances, int count);
    /// Vertex colours times `tint` (the material colour).
    void DrawStream(const std::vector<StreamVertex>& vertices, const std::vector<uint32_t>& indices, const Vec4& tint);
    void DrawFullscreen();

    /// RGBA8 of the bound target's area, bottom row first.
    void ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>& out);
    /// Logs pending GL errors (a few times at most) and reports whether there were any.
    bool CheckErrors(const char* where);

    // Resources going away: their GPU copies go with them.
    void Forget(const Mesh& mesh);
    void Forget(const Texture& texture);

    /// The largest width or height this context draws to (textures, depth buffers and viewports).
    int maxImageSize() const { return maxSize; }
    /// An off-screen image could not be made complete: what draws into it shows nothing.
    bool hadIncompleteTarget() const { return incompleteTarget; }
    /// Bytes of texture memory this device holds now: pictures (with their mip chains), render
    /// images and the sun's depth map; the window's own buffers are not counted.
    size_t TextureBytes() const;
    /// The same, split by what holds it.
    struct TextureMemory
    {
        size_t pictures = 0; ///< textures from files or made in code, with their mip chains
        size_t targets = 0;  ///< off-screen render images, their depth buffers included
        size_t shadowMap = 0;
        size_t total() const { return pictures + targets + shadowMap; }
    };
    TextureMemory textureMemory() const;

    const std::string& versionString() const { return glVersion; }
    const std::string& rendererString() const { return glRenderer; }

private:
    struct GpuMesh
    {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        int indexCount = 0;
    };
    struct GpuTexture
    {
        unsigned texture = 0, framebuffer = 0, depthBuffer = 0;
        uint64_t version = 0;
        int appliedFilter = -1, appliedWrap = -1;
        size_t bytes = 0;
        bool target = false;
    };
    GpuMesh& MeshFor(const Mesh& mesh);
    unsigned TextureFor(Texture& texture);
    GpuTexture& UploadRenderImage(RenderImage& image, GpuTexture& gpu);
    void SetupInstanceAttributes();

    std::unordered_map<const Shader*, Program> programs;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    unsigned whiteTexture = 0;
    unsigned shadowTexture = 0, shadowFramebuffer = 0, litTexture = 0;
    int shadowSize = 0;
    unsigned instanceBuffer = 0;
    unsigned quadVao = 0, quadVbo = 0;
    unsigned streamVao = 0, streamVbo = 0, streamIbo = 0;
    int errorReports = 0;
    std::string glVersion, glRenderer;
    int maxSize = 0;
    bool incompleteTarget = false;
};
} // namespace ft
