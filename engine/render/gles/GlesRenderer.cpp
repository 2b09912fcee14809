/*
 * Records a frame as lists and draws it in one go with OpenGL ES 3. Between BeginFrame and
 * EndFrame the submit calls touch no GL state; EndFrame then clears, draws the meshes as sorted
 * instances and streams the quads over them in batches, through a multisampled target when one is
 * in use. Meshes and textures live in slot pools and are named by handles, which are looked up
 * again at drawing time. Creating, drawing and destroying all need a current GL context.
 */
#include "engine/render/gles/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/log/Log.h"
#include "engine/render/mesh/MeshData.h"

namespace eng {

// [SECTION] Shaders ---------------------------------------------------------------------

namespace {

// Flat-shaded lit meshes. Every triangle has its own vertices with the face normal, so
// lighting per vertex is lighting per face. Instance attributes carry the model matrix, the
// normal matrix (inverse transpose, so non-uniform scale keeps normals right) and the
// material colour.
const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in mat4 i_model;
layout(location = 8) in mat3 i_normal;
layout(location = 11) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_lightDir;   // towards the light, normalised
uniform vec3 u_lightColor;
uniform vec3 u_sky;
uniform vec3 u_ground;
out vec3 v_light;
out vec4 v_albedo;
out vec2 v_uv;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    vec3 n = normalize(i_normal * a_normal);
    float diffuse = max(dot(n, u_lightDir), 0.0);
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    v_light = ambient + u_lightColor * diffuse;
    v_albedo = a_color * i_color;
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
}
)";

// Light arrives ready from the vertex stage, so a pixel only multiplies albedo, texture and light.
// Alpha is written as 1 because meshes are opaque and drawn with blending off.
const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec3 v_light;
in vec4 v_albedo;
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    vec4 t = texture(u_tex, v_uv);
    o_color = vec4(v_albedo.rgb * t.rgb * v_light, 1.0);
}
)";

// Every quad of the frame: shadows, particles, trails, world and screen canvases. Textures
// hold premultiplied texels (R8 textures are swizzled to rrrr, i.e. premultiplied white of
// that coverage), so one shader serves sprites, glyphs and flat colour alike.
const char* kQuadVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_clip;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec4 v_clip;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_local = a_local;
    v_clip = a_clip;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// One blend function serves both blend modes because the output is premultiplied. With u_additive
// at 1 the alpha becomes 0, so what lies beneath keeps its full weight and the colour is added to
// it; at 0 the result is ordinary alpha blending. Pixels outside the clip rectangle (min x, min y,
// max x, max y in local coordinates) are discarded, while those exactly on its edge stay. Position
// and clip are highp since mediump may be as coarse as 16 bits.
const char* kQuadFs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in highp vec2 v_local;
flat in highp vec4 v_clip;
uniform sampler2D u_tex;
uniform float u_additive;
out vec4 o_color;
void main() {
    if (v_local.x < v_clip.x || v_local.y < v_clip.y || v_local.x > v_clip.z || v_local.y > v_clip.w)
        discard;
    vec4 c = v_color * texture(u_tex, v_uv);
    c.a *= 1.0 - u_additive;
    o_color = c;
}
)";

const char* GlErrorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "unknown GL error";
    }
}

// One bit per kind of error, for the mask in loggedErrors_. Codes without a case share bit 32, so
// only the first of them gets logged.
uint32_t ErrorBit(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return 1;
        case GL_INVALID_VALUE:
            return 2;
        case GL_INVALID_OPERATION:
            return 4;
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return 8;
        case GL_OUT_OF_MEMORY:
            return 16;
        default:
            return 32;
    }
}

// Returns the fallback when the length is at most 1e-6, infinite or NaN, where dividing would give
// no usable direction. Otherwise (0, -2, 0) becomes (0, -1, 0).
Vector3 Normalized(Vector3 v, Vector3 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f && std::isfinite(len) ? v / len : fallback;
}

}  // namespace

// [SECTION] Life cycle ------------------------------------------------------------------

std::unique_ptr<GlesRenderer> GlesRenderer::Create(const Options& options) {
    std::unique_ptr<GlesRenderer> r(new GlesRenderer());
    // On failure r is destroyed on the way out, so the destructor runs on whatever Init had made
    // by then.
    if (!r->Init(options)) return nullptr;
    return r;
}

bool GlesRenderer::Init(const Options& options) {
    // This points at a member, so it holds only while the renderer stays at its address, as it
    // does behind the unique_ptr that Create returns.
    liveTextures_.pool = &textures_;
    // A null version string is taken as the sign that no context is current, before anything is
    // created.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        Log::Error("Render: no current GL context; the GLES renderer is not available");
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Infof("Render: {} on {}", version, renderer ? renderer : "?");
    if (!meshProgram_.Build("mesh", kMeshVs, kMeshFs) ||
        !quadProgram_.Build("quad", kQuadVs, kQuadFs))
        return false;
    // Locations are fixed once a program is linked, so they are looked up here once instead of by
    // name in each frame.
    uMeshViewProj_ = meshProgram_.Uniform("u_viewProj");
    uMeshLightDir_ = meshProgram_.Uniform("u_lightDir");
    uMeshLightColor_ = meshProgram_.Uniform("u_lightColor");
    uMeshSky_ = meshProgram_.Uniform("u_sky");
    uMeshGround_ = meshProgram_.Uniform("u_ground");
    uMeshTex_ = meshProgram_.Uniform("u_tex");
    uQuadMvp_ = quadProgram_.Uniform("u_mvp");
    uQuadTex_ = quadProgram_.Uniform("u_tex");
    uQuadAdditive_ = quadProgram_.Uniform("u_additive");

    const uint8_t white[4] = {255, 255, 255, 255};
    // One white texel serves draws that have no texture of their own: multiplying by 1 leaves the
    // colour as it is, so they need no second shader.
    whiteTexture_ = CreateTexture(TextureFormat::RGBA8, 1, 1, white, TextureFilter::Nearest);
    // Soft round blob: solid in the middle, falling off smoothly over the outer half, so a
    // shadow reads around a character's feet rather than only under its body.
    constexpr int kBlob = 64;
    std::vector<uint8_t> blob(kBlob * kBlob);
    for (int y = 0; y < kBlob; ++y)
        for (int x = 0; x < kBlob; ++x) {
            // Texel centres are mapped to the range -1 to 1: x = 0 gives 0.5 / 64 * 2 - 1 = -0.984
            // and x = 63 gives 0.984, which keeps the blob symmetrical.
            const float dx = (x + 0.5f) / kBlob * 2 - 1, dy = (y + 0.5f) / kBlob * 2 - 1;
            const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            // t is 1 up to half the radius and reaches 0 at the rim, and the corners beyond it
            // stay 0 because d is capped at 1. The polynomial below eases both ends: at d = 0.75,
            // t is 0.5 and the texel is 127.5, rounded to 128.
            const float t = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
            blob[y * kBlob + x] = static_cast<uint8_t>(std::lround(255.0f * t * t * (3 - 2 * t)));
        }
    blobTexture_ = CreateTexture(TextureFormat::R8, kBlob, kBlob, blob.data());

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glGenBuffers(1, &instanceVbo_);
    // The vertex array remembers its element buffer and, for each attribute, the buffer bound when
    // the pointer was set. DrawQuadStream can therefore bind quadVao_ alone to get the whole
    // layout, and can give both buffers new storage without setting this up again.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, u));
    glEnableVertexAttribArray(2);
    // The colour is four bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(QuadVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, lx));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, clip));
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The request is kept between 0 and what the driver supports. Results of 0 and 1 both mean
    // drawing straight to the window.
    msaaRequested_ = std::clamp(options.msaaSamples, 0, std::max(0, static_cast<int>(maxSamples)));

    // Reserve the frame lists so the first frames do not grow them one by one.
    meshDraws_.reserve(2048);
    meshOrder_.reserve(2048);
    instances_.reserve(2048);
    CheckErrors("init");
    // DrawMeshes falls back on the white texture without testing it. That holds because Init fails
    // when either built-in texture is missing and DestroyTexture refuses to remove them.
    return whiteTexture_ != kNoTexture && blobTexture_ != kNoTexture;
}

// Frees the meshes and textures that callers have not destroyed themselves, then the shared
// buffers and the offscreen target. The context must still be current at this point.
GlesRenderer::~GlesRenderer() {
    meshes_.ForEach([](SlotHandle, GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    });
    textures_.ForEach([](SlotHandle, GpuTexture& t) { glDeleteTextures(1, &t.id); });
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (quadIbo_) glDeleteBuffers(1, &quadIbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    ReleaseTarget();
}

// GL can hold several error flags and each glGetError returns and clears one, so it is called
// until none is left. The limit of 8 keeps the loop finite should the driver go on reporting
// errors. Each kind is logged once per renderer, so an error repeated every frame does not flood
// the log; the place named is where it was first noticed, which may be later than the call that
// caused it.
void GlesRenderer::CheckErrors(const char* where) {
    for (int guard = 0; guard < 8; ++guard) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        const uint32_t bit = ErrorBit(e);
        if (!(loggedErrors_ & bit)) {
            loggedErrors_ |= bit;
            Log::Errorf("Render: {} (0x{:04x}) during {}; further ones are not logged",
                        GlErrorName(e), static_cast<unsigned>(e), where);
        }
    }
}

// [SECTION] Resources -------------------------------------------------------------------

MeshHandle GlesRenderer::CreateMesh(const MeshData& mesh) {
    if (!mesh.IsValid()) {
        Log::Warning("Render: mesh with no triangles or bad indices refused");
        return kNoMesh;
    }
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // The vertex array is bound first so that it records the element buffer and the attributes set
    // up below. The buffer uploads themselves are static: a mesh is written once and never
    // changed.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint32_t),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(MeshVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
    // Instance attributes read the shared instance buffer; DrawMeshes points them at each
    // run's slice (GLES 3.0 has no base instance).
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Locations 4 to 7 are the columns of the model matrix, 8 to 10 those of the normal matrix,
    // and 11 is the colour. A divisor of 1 advances them once per instance instead of once per
    // vertex.
    for (int i = 4; i <= 11; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(mesh.indices.size());
    CheckErrors("mesh upload");
    const MeshHandle h = meshes_.Create(m);
    // The GL objects exist before a slot is claimed, so when the pool is full they have to be
    // freed here or nothing would own them.
    if (h == kNoMesh) {
        Log::Warning("Render: every mesh slot is in use; mesh refused");
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    return h;
}

// An unknown handle is ignored. Draws of this mesh already recorded for the current frame are
// skipped by DrawMeshes, so destroying it between BeginFrame and EndFrame is allowed.
void GlesRenderer::DestroyMesh(MeshHandle h) {
    const GpuMesh* m = meshes_.Get(h);
    if (!m) return;
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
    // The slot is given up last, because m points into the pool and its ids are needed above.
    meshes_.Destroy(h);
}

// Multiplies the colour channels by alpha, the form that the blend function in DrawQuadStream
// expects. Adding 127 before the division rounds to the nearest value: 201 at alpha 128 gives
// (25728 + 127) / 255 = 101, where plain division would give 100. The result lies in
// uploadScratch_ and is valid only until that buffer is used again.
const uint8_t* GlesRenderer::Premultiplied(const uint8_t* pixels, size_t texels) {
    uploadScratch_.resize(texels * 4);
    for (size_t i = 0; i < texels; ++i) {
        const uint32_t a = pixels[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            uploadScratch_[i * 4 + c] = static_cast<uint8_t>((pixels[i * 4 + c] * a + 127) / 255);
        uploadScratch_[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    return uploadScratch_.data();
}

// RGBA8 input has straight alpha and is premultiplied on the way up; R8 input is uploaded as it
// is. Null pixels give a texture of zeros, which is fully transparent in both formats. A size
// below 1 or above the driver's limit returns kNoTexture.
TextureHandle GlesRenderer::CreateTexture(TextureFormat format, int width, int height,
                                          const uint8_t* pixels, TextureFilter filter) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Warningf("Render: texture of size {}x{} refused (limit {})", width, height, maxSize);
        return kNoTexture;
    }
    GpuTexture t;
    t.width = width;
    t.height = height;
    t.format = format;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are packed without padding. Under GL's default alignment of 4, an R8 row 5 texels wide
    // would be read in steps of 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // No mipmaps are made, so the minifying filter has to be a plain one. GL's default uses
    // mipmaps and would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const size_t texels = static_cast<size_t>(width) * height;
    if (format == TextureFormat::R8) {
        // Coverage textures read as premultiplied white: (r, r, r, r).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        // Zeros are uploaded instead of passing null to GL, which would leave the contents
        // undefined until each texel had been written by UpdateTexture.
        if (!pixels) uploadScratch_.assign(texels, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels ? pixels : uploadScratch_.data());
    } else {
        if (!pixels) uploadScratch_.assign(texels * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels ? Premultiplied(pixels, texels) : uploadScratch_.data());
    }
    ++textureUploads_;
    CheckErrors("texture upload");
    const TextureHandle h = textures_.Create(t);
    if (h == kNoTexture) {
        Log::Warning("Render: every texture slot is in use; texture refused");
        glDeleteTextures(1, &t.id);
    }
    return h;
}

// Replaces a rectangle of a texture. rowLength is the width of the source rows in texels, 0
// meaning as wide as the rectangle, so a part of a larger image can be passed by pointing at its
// first texel. On any refusal the texture stays as it was.
bool GlesRenderer::UpdateTexture(TextureHandle h, int x, int y, int width, int height,
                                 const uint8_t* pixels, int rowLength) {
    const GpuTexture* t = textures_.Get(h);
    if (!t || !pixels) {
        Log::Warningf("Render: update of unknown texture {} ignored", h);
        return false;
    }
    // The rectangle must lie wholly inside and nothing is clipped: at x = 60 in a texture 64 wide,
    // a width of 4 passes and 5 is refused.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->width ||
        y + height > t->height || (rowLength != 0 && rowLength < width)) {
        Log::Warningf("Render: texture {} update {},{} {}x{} (row {}) is outside its {}x{} texels",
                      h, x, y, width, height, rowLength, t->width, t->height);
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->format == TextureFormat::R8) {
        // GL steps over the rest of each source row by itself. The setting is global, so it goes
        // back to 0 below; otherwise the next upload would step through its pixels with this
        // length.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        // Premultiplying packs the rows tightly.
        const size_t stride = static_cast<size_t>(rowLength ? rowLength : width) * 4;
        uploadScratch_.resize(static_cast<size_t>(width) * height * 4);
        for (int row = 0; row < height; ++row) {
            // With a rowLength of 256 and a width of 10, source rows start 1024 bytes apart and
            // packed rows 40.
            const uint8_t* src = pixels + row * stride;
            uint8_t* dst = uploadScratch_.data() + static_cast<size_t>(row) * width * 4;
            for (int i = 0; i < width; ++i) {
                const uint32_t a = src[i * 4 + 3];
                for (int c = 0; c < 3; ++c)
                    dst[i * 4 + c] = static_cast<uint8_t>((src[i * 4 + c] * a + 127) / 255);
                dst[i * 4 + 3] = static_cast<uint8_t>(a);
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        uploadScratch_.data());
    }
    ++textureUploads_;
    CheckErrors("texture update");
    return true;
}

void GlesRenderer::DestroyTexture(TextureHandle h) {
    const GpuTexture* t = textures_.Get(h);
    // The built-in textures are shared by untextured meshes and blob shadows, so a request to
    // destroy them is ignored.
    if (!t || h == whiteTexture_ || h == blobTexture_) return;
    glDeleteTextures(1, &t->id);
    textures_.Destroy(h);
}

// [SECTION] Render target ---------------------------------------------------------------

void GlesRenderer::ReleaseTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    // Zero ids and sizes make the next EnsureTarget build a new target. msaaRequested_ is left
    // alone, so a change of size does not switch multisampling off.
    fbo_ = colorRb_ = depthRb_ = 0;
    msaaActive_ = false;
    targetWidth_ = targetHeight_ = 0;
}

// Makes the multisampled target match the frame size and does nothing while it already does. When
// the target cannot be made, msaaRequested_ becomes 0, so it is not tried again in each frame and
// EndFrame draws straight to the window from then on.
void GlesRenderer::EnsureTarget(int width, int height) {
    if (msaaRequested_ < 2) return;
    if (fbo_ && width == targetWidth_ && height == targetHeight_) return;
    ReleaseTarget();
    // Resolving a multisampled buffer by blit needs the same colour format on both sides, so
    // the offscreen buffer copies the window's (RGBA8 on most, RGB8 on some EGL surfaces).
    GLint bits[4] = {};
    // The sizes of the window's channels can only be queried while framebuffer 0 is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum names[4] = {
        GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
        GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, names[i], &bits[i]);
    // Channels of 8, 8 and 8 bits give GL_RGBA8 with 8 bits of alpha and GL_RGB8 otherwise; 5, 6,
    // 5 and no alpha give GL_RGB565. Any other layout leaves 0, which turns multisampling off.
    GLenum colorFormat = 0;
    if (bits[0] == 8 && bits[1] == 8 && bits[2] == 8)
        colorFormat = bits[3] == 8 ? GL_RGBA8 : GL_RGB8;
    else if (bits[0] == 5 && bits[1] == 6 && bits[2] == 5 && bits[3] == 0)
        colorFormat = GL_RGB565;
    if (!colorFormat) {
        Log::Warningf("Render: window format {}{}{}{} has no multisampled twin; no multisampling",
                      bits[0], bits[1], bits[2], bits[3]);
        msaaRequested_ = 0;
        return;
    }
    targetWidth_ = width;
    targetHeight_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaRequested_, colorFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    // Depth takes the same sample count as colour, since a framebuffer whose attachments differ in
    // it is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaRequested_, GL_DEPTH24_STENCIL8, width,
                                     height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthRb_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warningf("Render: {}x multisampled target incomplete (0x{:04x}); drawing without it",
                      msaaRequested_, static_cast<unsigned>(status));
        ReleaseTarget();
        msaaRequested_ = 0;
        return;
    }
    // A driver may allocate more samples than asked for, so the actual count is read back.
    GLint samples = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    msaaSamples_ = samples;
    msaaActive_ = true;
    CheckErrors("render target");
}

// [SECTION] Frame lists -----------------------------------------------------------------

void GlesRenderer::BeginFrame(const Viewport& viewport) {
    viewport_ = viewport;
    // The camera has to be set anew in each frame. Without one, EndFrame draws no meshes and
    // clears with the default colour.
    hasCamera_ = false;
    inFrame_ = true;
    meshDraws_.clear();
    quads_.BeginFrame();
    counting_ = {};
}

void GlesRenderer::SetCamera(const CameraView& camera) {
    camera_ = camera;
    // The last column of the inverse view matrix is the camera's position in the world.
    quads_.SetCamera(camera.view, Vector3(glm::inverse(camera.view)[3]));
    hasCamera_ = true;
}

void GlesRenderer::SubmitMesh(const MeshDraw& draw) {
    // The handle is tested here and again in DrawMeshes, as the mesh may be destroyed between the
    // two.
    if (!meshes_.IsValid(draw.mesh)) return;
    meshDraws_.push_back(draw);
}

void GlesRenderer::SubmitBlobShadow(const BlobShadow& shadow) {
    quads_.AddBlobShadow(shadow);
}

void GlesRenderer::SubmitBillboards(const EffectBatch& batch, std::span<const Billboard> items) {
    quads_.AddBillboards(batch, items);
}

void GlesRenderer::SubmitWorldQuads(const EffectBatch& batch, std::span<const WorldQuad> items) {
    quads_.AddWorldQuads(batch, items);
}

void GlesRenderer::BeginCanvas(const CanvasDesc& canvas) {
    quads_.BeginCanvas(canvas);
}

void GlesRenderer::SubmitQuads(std::span<const CanvasQuad> quads) {
    // Only a refused span that had quads in it is worth a warning, and only the first time, so a
    // caller repeating this each frame does not fill the log.
    if (!quads_.AddCanvasQuads(quads) && !loggedOutsideCanvas_ && !quads.empty()) {
        loggedOutsideCanvas_ = true;
        Log::Warning("Render: interface quads submitted outside BeginCanvas/EndCanvas dropped");
    }
}

void GlesRenderer::EndCanvas() {
    quads_.EndCanvas();
}

// [SECTION] Drawing ---------------------------------------------------------------------

void GlesRenderer::DrawMeshes() {
    if (meshDraws_.empty()) return;
    // Indices are sorted rather than the draws themselves, which are larger to move. Each draw
    // then becomes one Instance, written in sorted order so that a run lies together in the
    // buffer. With one texture, draws of meshes 1, 2, 1 are ordered 1, 1, 2 and need two calls,
    // the first with two instances.
    meshOrder_.resize(meshDraws_.size());
    for (uint32_t i = 0; i < meshOrder_.size(); ++i) meshOrder_[i] = i;
    // State sort: one run per (texture, mesh) pair, each run one instanced draw call.
    std::sort(meshOrder_.begin(), meshOrder_.end(), [this](uint32_t a, uint32_t b) {
        const MeshDraw& x = meshDraws_[a];
        const MeshDraw& y = meshDraws_[b];
        if (x.texture != y.texture) return x.texture < y.texture;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        // Equal pairs keep the order in which they were submitted, which std::sort alone does not
        // promise.
        return a < b;
    });
    instances_.resize(meshDraws_.size());
    for (size_t i = 0; i < meshOrder_.size(); ++i) {
        const MeshDraw& d = meshDraws_[meshOrder_[i]];
        Instance& inst = instances_[i];
        std::memcpy(inst.model, glm::value_ptr(d.world), sizeof inst.model);
        // A scale of (2, 1, 1) gives normals a scale of (0.5, 1, 1), which keeps them
        // perpendicular to the stretched faces. The shader brings them back to length 1.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.world)));
        std::memcpy(inst.normal, glm::value_ptr(n), sizeof inst.normal);
        inst.color[0] = d.color.r;
        inst.color[1] = d.color.g;
        inst.color[2] = d.color.b;
        inst.color[3] = d.color.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // Capacity at least doubles when it grows, so a count that rises slowly does not reallocate in
    // each frame: needing 1100 bytes with room for 1000 makes room for 2000. The null pointer only
    // allocates; the data follows in the next call.
    if (bytes > instanceVboCapacity_) {
        instanceVboCapacity_ = std::max(bytes, instanceVboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceVboCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    glUseProgram(meshProgram_.id());
    const Matrix4 viewProj = camera_.projection * camera_.view;
    glUniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    // lightDirection is the way the light travels and the shader wants the way towards it, hence
    // the minus. A zero direction counts as straight down, so the light then comes from above.
    const Vector3 toLight = -Normalized(camera_.lightDirection, {0, -1, 0});
    glUniform3f(uMeshLightDir_, toLight.x, toLight.y, toLight.z);
    glUniform3f(uMeshLightColor_, camera_.lightColor.r, camera_.lightColor.g, camera_.lightColor.b);
    glUniform3f(uMeshSky_, camera_.skyAmbient.r, camera_.skyAmbient.g, camera_.skyAmbient.b);
    glUniform3f(uMeshGround_, camera_.groundAmbient.r, camera_.groundAmbient.g,
                camera_.groundAmbient.b);
    glUniform1i(uMeshTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    // Depth testing and writing settle which opaque surface is in front, which is what lets the
    // draws be ordered by state instead of by distance.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // Outward faces wind counter-clockwise on screen under the usual right-handed view and
    // projection (whose combined 3x3 part has a negative determinant); a left-handed camera
    // (the scene's +z-forward one) mirrors that, and they wind clockwise.
    const float handedness =
        glm::determinant(glm::mat3(camera_.projection) * glm::mat3(camera_.view));
    glFrontFace(handedness > 0.0f ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);

    const GLsizei stride = sizeof(Instance);
    size_t i = 0;
    while (i < meshOrder_.size()) {
        const MeshDraw& first = meshDraws_[meshOrder_[i]];
        size_t j = i + 1;
        while (j < meshOrder_.size() && meshDraws_[meshOrder_[j]].mesh == first.mesh &&
               meshDraws_[meshOrder_[j]].texture == first.texture)
            ++j;
        const GpuMesh* m = meshes_.Get(first.mesh);
        if (!m) {  // destroyed since it was submitted
            i = j;
            continue;
        }
        const GpuTexture* t = textures_.Get(first.texture);
        if (!t) t = textures_.Get(whiteTexture_);
        glBindTexture(GL_TEXTURE_2D, t->id);
        glBindVertexArray(m->vao);
        // Each attribute pointer records the buffer bound at the time of the call, so the instance
        // buffer has to be bound before the pointers below are set.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Stands in for a base instance: a run starting at i = 3 has its pointers moved on by
        // three whole instances. Within an instance the model columns lie 16 bytes apart (four
        // floats) and the normal columns 12 (three floats).
        const size_t base = i * sizeof(Instance);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  (void*)(base + offsetof(Instance, model) + c * 16));
        for (int c = 0; c < 3; ++c)
            glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  (void*)(base + offsetof(Instance, normal) + c * 12));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(Instance, color)));
        const auto count = static_cast<GLsizei>(j - i);
        glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++counting_.drawCalls;
        // A mesh of 36 indices drawn 10 times counts as 120 triangles.
        counting_.triangles += m->indexCount / 3 * count;
        i = j;
    }
    counting_.meshes += static_cast<int>(meshDraws_.size());
    glBindVertexArray(0);
    // The quads drawn next may face either way, so culling must not stay on.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

// Uploads the quads of the whole frame at once and then draws them batch by batch in list order,
// which matters because blended quads depend on what is already beneath them. GL state is changed
// only where a batch differs from the one before it.
void GlesRenderer::DrawQuadStream() {
    const std::span<const QuadVertex> verts = quads_.vertices();
    if (verts.empty()) return;
    const size_t quads = verts.size() / 4;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const size_t bytes = verts.size_bytes();
    if (bytes > quadVboCapacity_) {
        quadVboCapacity_ = std::max(bytes, quadVboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, quadVboCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());
    // Capacity is counted in quads, starts at 4096 or more and at least doubles: 5000 quads after
    // 4096 make room for 8192.
    if (quads > quadIboQuads_) {
        // The index pattern never changes, so it is written once for the largest frame seen.
        quadIboQuads_ = std::max(quads, std::max<size_t>(quadIboQuads_ * 2, 4096));
        std::vector<uint32_t> idx(quadIboQuads_ * 6);
        // Four vertices make two triangles that share a diagonal: quad 2 owns vertices 8 to 11 and
        // gets 8, 9, 10 and 8, 10, 11.
        for (uint32_t q = 0; q < quadIboQuads_; ++q) {
            const uint32_t b = q * 4;
            const uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&idx[q * 6], pattern, sizeof pattern);
        }
        // This reaches quadIbo_ because quadVao_ is bound above. With another vertex array bound,
        // it would replace that one's indices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(),
                     GL_STATIC_DRAW);
    }

    glUseProgram(quadProgram_.id());
    glUniform1i(uQuadTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // The source already carries its alpha, so it is added unscaled: half-transparent red (0.5, 0,
    // 0, 0.5) over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads leave no depth behind, so a transparent one in front does not cut holes into those
    // drawn after it.
    glDepthMask(GL_FALSE);
    const Matrix4 viewProj = camera_.projection * camera_.view;
    const Matrix4 identity(1.0f);
    int pass = -1;
    TextureHandle bound = kNoTexture;
    // -1 is neither 0 nor 1, so the first batch sets the uniform whatever its blend mode.
    int additive = -1;
    for (const QuadBatch& b : quads_.batches()) {
        if (static_cast<int>(b.pass) != pass) {
            pass = static_cast<int>(b.pass);
            // World quads are tested against the depth of the meshes and can be hidden by them.
            // Other quads get the identity matrix, so their vertices must already be in clip
            // space, and they ignore depth and cover the world.
            if (b.pass == QuadPass::World) {
                glEnable(GL_DEPTH_TEST);
                glUniformMatrix4fv(uQuadMvp_, 1, GL_FALSE, glm::value_ptr(viewProj));
            } else {
                glDisable(GL_DEPTH_TEST);
                glUniformMatrix4fv(uQuadMvp_, 1, GL_FALSE, glm::value_ptr(identity));
            }
        }
        if (b.texture != bound) {
            bound = b.texture;
            const GpuTexture* t = textures_.Get(b.texture);
            glBindTexture(GL_TEXTURE_2D, t ? t->id : 0);
        }
        const int add = b.blend == BlendMode::Additive ? 1 : 0;
        if (add != additive) {
            additive = add;
            glUniform1f(uQuadAdditive_, static_cast<float>(add));
        }
        // The offset is in bytes, at six indices of four bytes per quad: a batch starting at quad
        // 10 begins at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       (void*)(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++counting_.drawCalls;
        counting_.triangles += static_cast<int>(b.quadCount * 2);
    }
    counting_.quads += static_cast<int>(quads);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlesRenderer::EndFrame() {
    // Closes a canvas that the caller may have left open, before the quads are built.
    quads_.EndCanvas();
    inFrame_ = false;
    // An empty viewport leaves nothing to draw into, yet the counters are still published so that
    // stats_ does not keep an older frame's numbers.
    if (viewport_.width <= 0 || viewport_.height <= 0) {
        stats_ = counting_;
        return;
    }
    // This has to precede the bind below, because it decides msaaActive_ and leaves framebuffer 0
    // bound after a rebuild.
    EnsureTarget(viewport_.width, viewport_.height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaActive_ ? fbo_ : 0);
    glViewport(0, 0, viewport_.width, viewport_.height);
    const Color clear = hasCamera_ ? camera_.clearColor : CameraView{}.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask, so with writes off the old depth would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Meshes go first, so that their depth is in place when the world quads are tested against it.
    if (hasCamera_) DrawMeshes();
    quads_.Build(liveTextures_, whiteTexture_, blobTexture_);
    DrawQuadStream();
    if (msaaActive_) {
        // The blit averages the samples into the window. Both rectangles are the same because a
        // multisampled source cannot be scaled, and depth is not copied since nothing is drawn
        // afterwards.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, viewport_.width, viewport_.height, 0, 0, viewport_.width,
                          viewport_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    CheckErrors("frame");
    stats_ = counting_;
}

// Reads framebuffer 0, which receives the resolved picture when multisampling is on. The size is
// that of the last viewport given to BeginFrame, and an empty one returns false with rgba
// untouched.
bool GlesRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = viewport_.width;
    height = viewport_.height;
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    CheckErrors("read pixels");
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t>& tmp = uploadScratch_;
    tmp.resize(row);
    // Rows are swapped in pairs from both ends towards the middle, through one spare row. With a
    // height of 5, rows 0 and 4 and rows 1 and 3 change places while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + y * row;
        uint8_t* b = rgba.data() + (height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window is opaque whatever alpha blending left in the buffer.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Blocks until GL has completed every command issued so far.
void GlesRenderer::Finish() {
    glFinish();
}

}  // namespace eng
