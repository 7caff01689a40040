/*
 * Wraps OpenGL ES 3 for drawing: it compiles programs, uploads meshes and textures, sets targets
 * and state, and issues draws. GPU objects are made on first use and cached by shader address,
 * mesh id or texture id; a stored version tells when a mesh or texture must be uploaded again. A
 * draw needs a target, then state, then Use, then uniforms and textures, then a Draw method, since
 * the uniform setters write to whichever program Use last bound. Creation, drawing, Forget and
 * destruction all need the GL context to be current.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace ft {
namespace {
// The device constructed last, or null when there is none, as in headless runs.
GraphicsDevice* current = nullptr;

// Four matrix columns, a colour and a parameter vector, of 16 bytes apiece, make 96. Padding would
// shift the offsets that SetupInstanceAttributes hands to GL.
static_assert(sizeof(InstanceData) == 96, "instance data must be tightly packed for the vertex attributes");
// Three position floats and four colour floats: 7 * 4 = 28 bytes.
static_assert(sizeof(StreamVertex) == 28, "stream vertices must be tightly packed");

constexpr GLsizei meshStride = 12 * sizeof(float); // position 3, normal 3, uv 2, colour 4

// The compiler's or the linker's message about a shader or program object.
std::string InfoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The buffer has at least one byte, so there is room for the terminator even when GL reports
    // no log.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    // Going through c_str() cuts the text at its first NUL, dropping the terminator that GL counts
    // in the length.
    return text.c_str();
}

// Returns a shader object the caller must delete, or 0 with the reason in `log`. A shader that
// fails is deleted here, so the caller has nothing to release.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log)
{
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        log = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GraphicsDevice::GraphicsDevice()
{
    current = this;
    auto str = [](GLenum e) {
        // glGetString can return null, which std::string must not be built from.
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    glVersion = str(GL_VERSION);
    glRenderer = str(GL_RENDERER);
    GLint textureMax = 0, renderbufferMax = 0, viewportMax[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureMax);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferMax);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportMax);
    // An image of this size fits as a texture, as a depth buffer and as a viewport. Limits of
    // 8192, 8192 and 4096 x 8192 give 4096.
    maxSize = std::min({textureMax, renderbufferMax, viewportMax[0], viewportMax[1]});

    // SetTexture binds this texel in place of a null texture, so a shader that multiplies by its
    // texture keeps its colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this line the texture would count as
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A one-texel depth map at the far plane: everything compared against it is lit.
    const GLuint far = 0xffffffffu;
    glGenTextures(1, &litTexture);
    glBindTexture(GL_TEXTURE_2D, litTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenBuffers(1, &instanceBuffer);

    // Corners in clip space, in strip order: bottom left, bottom right, top left, top right. No
    // matrix is needed to cover the target.
    const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
    // it.
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    glGenVertexArrays(1, &streamVao);
    glBindVertexArray(streamVao);
    glGenBuffers(1, &streamVbo);
    glGenBuffers(1, &streamIbo);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    // The index buffer binding is stored in the bound vertex array, so streamVao must still be
    // bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), nullptr);
    // Slot 3 is the colour slot of the mesh layout too, so one shader can serve both. Slots 1 and
    // 2 stay disabled and take the constants that DrawStream sets.
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                          reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
    // Unbinding keeps later index buffer binds from changing streamVao.
    glBindVertexArray(0);
    CheckErrors("device set-up");
}

GraphicsDevice::~GraphicsDevice()
{
    // A program that failed to compile has an entry with id 0, and there is nothing to delete for
    // it.
    for (auto& [shader, p] : programs)
        if (p.id)
            glDeleteProgram(p.id);
    for (auto& [id, m] : meshes)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures)
    {
        glDeleteTextures(1, &t.texture);
        // Just render images own a framebuffer, and a depth buffer exists for those that asked for
        // depth bits.
        if (t.framebuffer)
            glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depthBuffer)
            glDeleteRenderbuffers(1, &t.depthBuffer);
    }
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &litTexture);
    if (shadowTexture)
        glDeleteTextures(1, &shadowTexture);
    if (shadowFramebuffer)
        glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &quadVbo);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteBuffers(1, &streamVbo);
    glDeleteBuffers(1, &streamIbo);
    // A device constructed after this one has already taken the pointer, and it must stay current.
    if (current == this)
        current = nullptr;
}

GraphicsDevice* GraphicsDevice::Current()
{
    return current;
}

// GL hands out one error flag per call, so the loop runs until none is left; otherwise an old
// error would be blamed on a later place. After eight reports errors are still cleared and
// returned, but no longer logged.
bool GraphicsDevice::CheckErrors(const char* where)
{
    bool any = false;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    {
        any = true;
        if (errorReports < 8)
        {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", e);
            Log::Error(std::string("Render: GL error ") + code + " after " + where);
            if (++errorReports == 8)
                Log::Error("Render: further GL errors are not reported");
        }
    }
    return any;
}

// --- Programs --------------------------------------------------------------------------------

const GraphicsDevice::Uniform* GraphicsDevice::Program::Find(std::string_view name) const
{
    // Linking drops uniforms the shader does not use, so null is a normal answer and the setters
    // skip it quietly.
    auto it = uniforms.find(name);
    return it == uniforms.end() ? nullptr : &it->second;
}

// Compiles on first use, then binds from the cache. A failure is remembered, so it is logged once
// and later calls return null without trying again; on null the previously bound program stays
// bound. The key is the shader's address, which must stay the same while the device lives.
GraphicsDevice::Program* GraphicsDevice::Use(const Shader& shader)
{
    Program& p = programs[&shader];
    if (p.failed)
        return nullptr;
    if (!p.id)
    {
        std::string log;
        GLuint vs = CompileStage(GL_VERTEX_SHADER, shader.vertexSource(), log);
        // The fragment stage is skipped once the vertex stage has failed, so the log keeps the
        // first error.
        GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, shader.fragmentSource(), log) : 0;
        GLuint id = 0;
        if (vs && fs)
        {
            id = glCreateProgram();
            glAttachShader(id, vs);
            glAttachShader(id, fs);
            glLinkProgram(id);
            GLint ok = 0;
            glGetProgramiv(id, GL_LINK_STATUS, &ok);
            if (!ok)
            {
                log = "link: " + InfoLog(id, true);
                glDeleteProgram(id);
                id = 0;
            }
        }
        // The stages can go as soon as linking is over: GL keeps an attached shader alive until
        // its program is deleted.
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        if (!id)
        {
            p.failed = true;
            Log::Error("Shader '" + shader.name() + "' does not compile: " + log);
            return nullptr;
        }
        p.id = id;
        GLint count = 0;
        glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            char name[128];
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            std::string n(name, static_cast<size_t>(length));
            // GL reports an array uniform by its first element. Cutting the suffix stores
            // "weights[0]" as "weights", the name callers pass.
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0)
                n.resize(n.size() - 3);
            // The type is kept beside the location because the setters choose their glUniform call
            // by it, and a call of the wrong type is a GL error.
            p.uniforms[n] = {glGetUniformLocation(id, name), type};
        }
    }
    glUseProgram(p.id);
    return &p;
}

void GraphicsDevice::SetFloat(const Program& p, std::string_view name, float v)
{
    const Uniform* u = p.Find(name);
    if (!u)
        return;
    // Material numbers are floats, so they are rounded for integer and boolean uniforms: 1.7
    // becomes 2, and 0.4 becomes 0, which is false.
    if (u->type == GL_FLOAT)
        glUniform1f(u->location, v);
    else if (u->type == GL_INT || u->type == GL_BOOL)
        glUniform1i(u->location, static_cast<int>(std::lround(v)));
}

void GraphicsDevice::SetVec3(const Program& p, std::string_view name, const Vec3& v)
{
    // A uniform of another type is skipped without a message.
    if (const Uniform* u = p.Find(name); u && u->type == GL_FLOAT_VEC3)
        glUniform3f(u->location, v.x, v.y, v.z);
}

void GraphicsDevice::SetVec4(const Program& p, std::string_view name, const Vec4& v)
{
    const Uniform* u = p.Find(name);
    if (!u)
        return;
    // A vec3 uniform takes the first three parts, so a colour can feed a shader that has no use
    // for alpha.
    if (u->type == GL_FLOAT_VEC4)
        glUniform4f(u->location, v.x, v.y, v.z, v.w);
    else if (u->type == GL_FLOAT_VEC3)
        glUniform3f(u->location, v.x, v.y, v.z);
}

void GraphicsDevice::SetMat4(const Program& p, std::string_view name, const Mat4& m)
{
    // GLM stores columns first, as GL expects, so no transpose is asked for.
    if (const Uniform* u = p.Find(name); u && u->type == GL_FLOAT_MAT4)
        glUniformMatrix4fv(u->location, 1, GL_FALSE, &m[0][0]);
}

void GraphicsDevice::SetTexture(const Program& p, std::string_view name, int unit, Texture* texture)
{
    const Uniform* u = p.Find(name);
    if (!u || u->type != GL_SAMPLER_2D)
        return;
    // TextureFor binds and uploads on the active unit, so the unit must be chosen before it is
    // called.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (texture)
        TextureFor(*texture);
    else
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glUniform1i(u->location, unit);
    // Unit 0 is made active again so that later binds do not replace the texture just set on
    // another unit.
    glActiveTexture(GL_TEXTURE0);
}

void GraphicsDevice::ApplyMaterial(const Program& p, const Material& material, int firstUnit)
{
    for (const auto& [name, v] : material.floats())
        SetFloat(p, name, v);
    for (const auto& [name, c] : material.colors())
        SetVec4(p, name, c.ToVec4());
    int unit = firstUnit;
    // "_MainTex" is left to the caller, which sets it by itself, as Blit does with its source.
    // Textures the program does not name use up no unit: with firstUnit 1, two that it does name
    // go to units 1 and 2.
    for (const auto& [name, t] : material.textures())
        if (name != "_MainTex" && p.Find(name))
            SetTexture(p, name, unit++, t.get());
}

// --- Textures and targets --------------------------------------------------------------------

unsigned GraphicsDevice::TextureFor(Texture& texture)
{
    // Leaves the texture bound on the active unit, uploading it first if its version has changed.
    // Filter and wrap are tracked apart from the version, so changing them costs no new upload.
    GpuTexture& gpu = textures[texture.id()];
    if (!gpu.texture)
        glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    if (gpu.version != texture.version())
    {
        // Four bytes per RGBA8 pixel. This is an estimate for the memory figures; GL does not
        // report the real size.
        gpu.bytes = static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4;
        if (auto* image = dynamic_cast<RenderImage*>(&texture))
        {
            UploadRenderImage(*image, gpu);
            // A 256 x 256 image with depth counts 262144 bytes twice, 524288 in all.
            gpu.bytes += image->depthBits() > 0 ? gpu.bytes : 0; // its depth buffer
            gpu.target = true;
        }
        else if (auto* pic = dynamic_cast<Texture2D*>(&texture))
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width(), pic->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pic->pixels().data());
        gpu.version = texture.version();
        // Forgetting the applied settings makes the code below run again after an upload. Without
        // it a trilinear picture would keep mip levels made from its old pixels.
        gpu.appliedFilter = gpu.appliedWrap = -1;
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
    }
    auto filter = static_cast<int>(texture.filterMode);
    if (gpu.appliedFilter != filter)
    {
        GLint f = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint minify = f;
        // Only pictures get a mip chain; render images change every frame.
        if (texture.filterMode == FilterMode::Trilinear && dynamic_cast<Texture2D*>(&texture))
        {
            glGenerateMipmap(GL_TEXTURE_2D);
            minify = GL_LINEAR_MIPMAP_LINEAR;
            // The smaller levels add 1/4 + 1/16 + ..., about a third: 300 x 300 pixels go from
            // 360000 to 480000 bytes.
            gpu.bytes = static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height()) * 4 * 4 / 3;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        gpu.appliedFilter = filter;
    }
    auto wrap = static_cast<int>(texture.wrapMode);
    if (gpu.appliedWrap != wrap)
    {
        GLint w = texture.wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        gpu.appliedWrap = wrap;
    }
    return gpu.texture;
}

GraphicsDevice::GpuTexture& GraphicsDevice::UploadRenderImage(RenderImage& image, GpuTexture& gpu)
{
    // This allocates storage with undefined contents, so the image must be cleared or fully drawn
    // before it is read. The caller has already bound gpu.texture, which this call acts on.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // After a size change the same framebuffer and depth buffer are kept and just their storage
    // and attachments are renewed.
    if (!gpu.framebuffer)
        glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
    if (image.depthBits() > 0)
    {
        if (!gpu.depthBuffer)
            glGenRenderbuffers(1, &gpu.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depthBuffer);
        // Above 16 bits the depth buffer gets 24, and 1 to 16 bits get 16. Its size must match the
        // colour image.
        glRenderbufferStorage(GL_RENDERBUFFER, image.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                              image.width(), image.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depthBuffer);
    }
    // The check covers the bound framebuffer, so it waits until colour and depth are both
    // attached.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", status);
        Log::Error("Render: off-screen image " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                   " is incomplete (" + code + ")");
        incompleteTarget = true;
    }
    // This leaves the screen bound, so BindTarget has to bind the image's own framebuffer after
    // TextureFor returns.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return gpu;
}

size_t GraphicsDevice::TextureBytes() const
{
    return textureMemory().total();
}

GraphicsDevice::TextureMemory GraphicsDevice::textureMemory() const
{
    TextureMemory m;
    // A map of 1024 counts 1024 * 1024 * 4 = 4 MiB; before the first BeginShadowMap the size is 0
    // and so is this.
    m.shadowMap = static_cast<size_t>(shadowSize) * static_cast<size_t>(shadowSize) * 4; // 24-bit depth, padded
    for (const auto& [id, t] : textures)
        (t.target ? m.targets : m.pictures) += t.bytes;
    return m;
}

// Leaves the depth-only framebuffer bound and cleared for the casters. The texture is allocated
// again just when the size changes; BindTarget must follow before anything is drawn to the screen
// or an image.
void GraphicsDevice::BeginShadowMap(int size)
{
    if (!shadowTexture)
    {
        glGenTextures(1, &shadowTexture);
        glGenFramebuffers(1, &shadowFramebuffer);
    }
    if (shadowSize != size)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        // Linear filtering of a comparison texture blends four depth tests: the cheapest PCF.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // There is no colour attachment, so drawing and reading colour are both switched off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04x", status);
            Log::Error("Render: shadow map " + std::to_string(size) + " is incomplete (" + code + ")");
        }
        // The size is stored even when the check fails, so the same size is neither allocated nor
        // reported again in the next frame.
        shadowSize = size;
    }
    // The map may still be bound for reading from the last frame; never draw into a bound one.
    for (GLenum unit = 0; unit < 8; ++unit)
    {
        // GL answers the binding query for the active unit, so the loop steps through them. It
        // covers units 0 to 7, and SetShadowMap must be given one of these.
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (static_cast<GLuint>(bound) == shadowTexture)
            glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, size, size);
    // A clear obeys the scissor rectangle and the depth mask. Values left from an earlier target
    // or a transparent draw would leave old depths in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GraphicsDevice::SetShadowMap(const Program& p, std::string_view name, int unit)
{
    const Uniform* u = p.Find(name);
    // Shaders that take no shadows lack this sampler and are skipped.
    if (!u || u->type != GL_SAMPLER_2D_SHADOW)
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // Until a shadow map has been allocated, the one-texel map stands in and everything counts as
    // lit, so shaders need no separate case.
    glBindTexture(GL_TEXTURE_2D, shadowSize > 0 ? shadowTexture : litTexture);
    glUniform1i(u->location, unit);
    glActiveTexture(GL_TEXTURE0);
}

void GraphicsDevice::SetShadowCasterState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces cast: thin level pieces and open meshes still throw a shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Positive offsets push the stored depth away from the light, so a lit surface does not shadow
    // itself through rounding. SetState replaces this offset, so it must be called before ordinary
    // drawing resumes.
    glPolygonOffset(2.0f, 4.0f);
}

// Handles three targets: null is the whole screen, a screen image is its own rectangle of the
// screen, and an off-screen image is its framebuffer. `viewport` applies to the last case alone.
void GraphicsDevice::BindTarget(RenderImage* target, const Rect* viewport)
{
    if (!target)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::width(), Screen::height());
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    if (target->isScreen())
    {
        const Rect& r = target->screenRect();
        auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(x, y, target->width(), target->height());
        // glViewport does not limit glClear, so the scissor is what keeps a clear inside this
        // rectangle.
        glScissor(x, y, target->width(), target->height());
        glEnable(GL_SCISSOR_TEST);
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    // This makes or resizes the framebuffer if needed. It must run before the framebuffer is bound
    // below, because an upload ends with the screen bound.
    TextureFor(*target);
    glBindTexture(GL_TEXTURE_2D, 0); // never sample the image being drawn into
    glBindFramebuffer(GL_FRAMEBUFFER, textures[target->id()].framebuffer);
    if (viewport)
    {
        auto x = static_cast<GLint>(std::lround(viewport->x)), y = static_cast<GLint>(std::lround(viewport->y));
        auto w = static_cast<GLsizei>(std::lround(viewport->width)),
             h = static_cast<GLsizei>(std::lround(viewport->height));
        // The scissor matches the viewport here too, so a camera with a small viewport clears just
        // its own part.
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
    }
    else
    {
        glViewport(0, 0, target->width(), target->height());
        glDisable(GL_SCISSOR_TEST);
    }
}

void GraphicsDevice::Clear(bool color, const Color& clearColor, bool depth)
{
    GLbitfield mask = 0;
    if (color)
    {
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth)
    {
        // glClear leaves depth untouched while depth writes are masked off. Writes stay on
        // afterwards, until SetState sets them again.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask)
        glClear(mask);
}

// Writes all of these switches on each call, so a draw inherits none of them from the one before.
// GL writes no depth while the depth test is off, so depthWrite has an effect only together with
// depthTest.
void GraphicsDevice::SetState(bool depthTest, bool depthWrite, bool cullBack, Blend blend, bool polygonOffset)
{
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    // Equal depth passes, so the same geometry can be drawn a second time over itself.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    cullBack ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise on screen, as they do in the game's left-handed world; GL's
    // default is counter-clockwise.
    glFrontFace(GL_CW);
    if (blend == Blend::Alpha)
    {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
        // 0.75. With the colour factors it would stay at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
        glDisable(GL_BLEND);
    if (polygonOffset)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the surface towards the viewer, the reverse of the shadow casters,
        // so it wins over one lying in the same plane.
        glPolygonOffset(-1.0f, -2.0f);
    }
    else
        glDisable(GL_POLYGON_OFFSET_FILL);
}

// --- Geometry --------------------------------------------------------------------------------

void GraphicsDevice::SetupInstanceAttributes()
{
    // The mesh's vertex array must be bound, since it records these settings. A matrix attribute
    // takes one slot per column, so the model fills slots 4 to 7, with colour in 8 and parameters
    // in 9.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint column = 0; column < 4; ++column)
    {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(column * sizeof(Vec4)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + column, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offsetof(InstanceData, color)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offsetof(InstanceData, params)));
    glVertexAttribDivisor(9, 1);
}

GraphicsDevice::GpuMesh& GraphicsDevice::MeshFor(const Mesh& mesh)
{
    GpuMesh& gpu = meshes[mesh.id()];
    // The mesh must raise its version when its data changes, or the old buffers are drawn.
    if (gpu.version == mesh.version())
        return gpu;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.uv();
    const auto& c = mesh.colors();
    std::vector<float> data;
    data.reserve(v.size() * 12);
    for (size_t i = 0; i < v.size(); ++i)
    {
        // Arrays shorter than the vertex list are filled up with an upward normal, zero uv and
        // white, so a mesh may leave them out.
        Vec3 normal = i < n.size() ? n[i] : Vec3(0, 1, 0);
        Vec2 uv = i < t.size() ? t[i] : Vec2(0.0f);
        Color col = i < c.size() ? c[i] : Color::White();
        data.insert(data.end(),
                    {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, uv.x, uv.y, col.r, col.g, col.b, col.a});
    }
    // The layout is set up once. Later uploads refill the same buffer names, which the vertex
    // array still points at.
    bool fresh = gpu.vao == 0;
    if (fresh)
    {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array remembers this index buffer, which is why DrawMeshInstanced binds the array
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    if (fresh)
    {
        const GLint sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a)
        {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, meshStride,
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            // Counted in floats, the attributes start at 0, 3, 6 and 8, which is 0, 12, 24 and 32
            // bytes into the 48-byte vertex.
            offset += static_cast<size_t>(sizes[a]);
        }
        SetupInstanceAttributes();
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.triangles().size());
    gpu.version = mesh.version();
    return gpu;
}

void GraphicsDevice::DrawMeshInstanced(const Mesh& mesh, const InstanceData* instances, int count)
{
    // Nothing is uploaded or counted for an empty mesh or an empty batch.
    if (count <= 0 || mesh.empty())
        return;
    GpuMesh& gpu = MeshFor(mesh);
    glBindVertexArray(gpu.vao);
    // The mesh vertex arrays all read instances from this one buffer, so its contents hold for a
    // single draw and are replaced by the next.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Orphan and refill: the driver keeps the previous contents for draws still in flight.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(count) * sizeof(InstanceData)), instances,
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
    stats.drawCalls += 1;
    // A 36-index cube drawn 10 times counts 36 / 3 * 10 = 120 triangles but one draw call.
    stats.triangles += gpu.indexCount / 3 * count;
    stats.objects += count;
}

void GraphicsDevice::DrawStream(const std::vector<StreamVertex>& vertices, const std::vector<uint32_t>& indices,
                                const Vec4& tint)
{
    // Indices must stay below the number of vertices, as nothing here checks them.
    if (vertices.empty() || indices.empty())
        return;
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    // The attributes the stream does not carry read these constants: identity model, white.
    glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    // These constants belong to the context, not to the vertex array, so they are set again for
    // each stream. A slot reads its constant while its array is disabled.
    glVertexAttrib2f(2, 0.0f, 0.0f);
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    // The tint takes slot 8, where instanced meshes carry their colour.
    glVertexAttrib4f(8, tint.x, tint.y, tint.z, tint.w);
    glVertexAttrib4f(9, 0, 0, 0, 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(indices.size() / 3);
    // A stream counts as one object, whatever it was built from.
    stats.objects += 1;
}

// The program, its textures and the target must already be set, as Blit does. Four strip vertices
// make the two triangles counted below.
void GraphicsDevice::DrawFullscreen()
{
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += 2;
}

void GraphicsDevice::ReadPixels(int x, int y, int w, int h, std::vector<uint8_t>& out)
{
    // A negative width or height counts as 0 and gives an empty result. The buffer starts zeroed,
    // so a read that fails leaves zeros.
    out.assign(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4, 0);
    if (out.empty())
        return;
    // With an alignment of 1 the rows follow each other without padding, matching the w * h * 4
    // bytes reserved above. The pixels come from the framebuffer bound at the time, bottom row
    // first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

// Frees the buffers of a mesh that is going away. One that was not drawn has no entry and is
// ignored; drawing it after this uploads it again.
void GraphicsDevice::Forget(const Mesh& mesh)
{
    auto it = meshes.find(mesh.id());
    if (it == meshes.end())
        return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    meshes.erase(it);
}

// Frees the texture along with the framebuffer and depth buffer that a render image may have.
// Using the texture again starts a new entry with a full upload.
void GraphicsDevice::Forget(const Texture& texture)
{
    auto it = textures.find(texture.id());
    if (it == textures.end())
        return;
    glDeleteTextures(1, &it->second.texture);
    if (it->second.framebuffer)
        glDeleteFramebuffers(1, &it->second.framebuffer);
    if (it->second.depthBuffer)
        glDeleteRenderbuffers(1, &it->second.depthBuffer);
    textures.erase(it);
}
} // namespace ft
