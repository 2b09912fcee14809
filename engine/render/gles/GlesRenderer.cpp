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

constexpr float kNoClip[4] = {-3.0e38f, -3.0e38f, 3.0e38f, 3.0e38f};
const Vector2 kZeroLocal[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};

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

Vector3 Normalized(Vector3 v, Vector3 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f && std::isfinite(len) ? v / len : fallback;
}

}  // namespace

// [SECTION] Life cycle ------------------------------------------------------------------

std::unique_ptr<GlesRenderer> GlesRenderer::Create(const Options& options) {
    std::unique_ptr<GlesRenderer> r(new GlesRenderer());
    if (!r->Init(options)) return nullptr;
    return r;
}

bool GlesRenderer::Init(const Options& options) {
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
    whiteTexture_ = CreateTexture(TextureFormat::RGBA8, 1, 1, white, TextureFilter::Nearest);
    // Soft round blob: solid in the middle, falling off smoothly over the outer half, so a
    // shadow reads around a character's feet rather than only under its body.
    constexpr int kBlob = 64;
    std::vector<uint8_t> blob(kBlob * kBlob);
    for (int y = 0; y < kBlob; ++y)
        for (int x = 0; x < kBlob; ++x) {
            const float dx = (x + 0.5f) / kBlob * 2 - 1, dy = (y + 0.5f) / kBlob * 2 - 1;
            const float d = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            const float t = std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f);
            blob[y * kBlob + x] = static_cast<uint8_t>(std::lround(255.0f * t * t * (3 - 2 * t)));
        }
    blobTexture_ = CreateTexture(TextureFormat::R8, kBlob, kBlob, blob.data());

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(QuadVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, lx));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(QuadVertex, clip));
    glBindVertexArray(0);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    msaaRequested_ = std::clamp(options.msaaSamples, 0, std::max(0, static_cast<int>(maxSamples)));

    // Reserve the frame lists so the first frames do not grow them one by one.
    meshDraws_.reserve(2048);
    meshOrder_.reserve(2048);
    instances_.reserve(2048);
    canvasQuads_.reserve(4096);
    quadVerts_.reserve(4 * 4096);
    screenVerts_.reserve(4 * 4096);
    screenBoxes_.reserve(4096);
    screenNext_.reserve(4096);
    screenBatches_.reserve(64);
    batches_.reserve(256);
    canvases_.reserve(32);
    canvasOrder_.reserve(32);
    CheckErrors("init");
    return whiteTexture_ != kNoTexture && blobTexture_ != kNoTexture;
}

GlesRenderer::~GlesRenderer() {
    for (const GpuMesh& m : meshes_)
        if (m.alive) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
    for (const GpuTexture& t : textures_)
        if (t.alive) glDeleteTextures(1, &t.id);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
    if (quadIbo_) glDeleteBuffers(1, &quadIbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    ReleaseTarget();
}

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

const GlesRenderer::GpuMesh* GlesRenderer::FindMesh(MeshHandle h) const {
    if (h == kNoMesh || h > meshes_.size()) return nullptr;
    const GpuMesh& m = meshes_[h - 1];
    return m.alive ? &m : nullptr;
}

const GlesRenderer::GpuTexture* GlesRenderer::FindTexture(TextureHandle h) const {
    if (h == kNoTexture || h > textures_.size()) return nullptr;
    const GpuTexture& t = textures_[h - 1];
    return t.alive ? &t : nullptr;
}

MeshHandle GlesRenderer::CreateMesh(const MeshData& mesh) {
    if (!mesh.IsValid()) {
        Log::Warning("Render: mesh with no triangles or bad indices refused");
        return kNoMesh;
    }
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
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
    for (int i = 4; i <= 11; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(mesh.indices.size());
    m.alive = true;
    CheckErrors("mesh upload");
    if (!freeMeshes_.empty()) {
        const uint32_t slot = freeMeshes_.back();
        freeMeshes_.pop_back();
        meshes_[slot] = m;
        return slot + 1;
    }
    meshes_.push_back(m);
    return static_cast<MeshHandle>(meshes_.size());
}

void GlesRenderer::DestroyMesh(MeshHandle h) {
    if (!FindMesh(h)) return;
    GpuMesh& m = meshes_[h - 1];
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GpuMesh{};
    freeMeshes_.push_back(h - 1);
}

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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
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
        if (!pixels) uploadScratch_.assign(texels, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels ? pixels : uploadScratch_.data());
    } else {
        if (!pixels) uploadScratch_.assign(texels * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels ? Premultiplied(pixels, texels) : uploadScratch_.data());
    }
    ++textureUploads_;
    t.alive = true;
    CheckErrors("texture upload");
    if (!freeTextures_.empty()) {
        const uint32_t slot = freeTextures_.back();
        freeTextures_.pop_back();
        textures_[slot] = t;
        return slot + 1;
    }
    textures_.push_back(t);
    return static_cast<TextureHandle>(textures_.size());
}

bool GlesRenderer::UpdateTexture(TextureHandle h, int x, int y, int width, int height,
                                 const uint8_t* pixels, int rowLength) {
    const GpuTexture* t = FindTexture(h);
    if (!t || !pixels) {
        Log::Warningf("Render: update of unknown texture {} ignored", h);
        return false;
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t->width ||
        y + height > t->height || (rowLength != 0 && rowLength < width)) {
        Log::Warningf("Render: texture {} update {},{} {}x{} (row {}) is outside its {}x{} texels",
                      h, x, y, width, height, rowLength, t->width, t->height);
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, t->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->format == TextureFormat::R8) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        // Premultiplying packs the rows tightly.
        const size_t stride = static_cast<size_t>(rowLength ? rowLength : width) * 4;
        uploadScratch_.resize(static_cast<size_t>(width) * height * 4);
        for (int row = 0; row < height; ++row) {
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
    if (!FindTexture(h) || h == whiteTexture_ || h == blobTexture_) return;
    GpuTexture& t = textures_[h - 1];
    glDeleteTextures(1, &t.id);
    t = GpuTexture{};
    freeTextures_.push_back(h - 1);
}

// [SECTION] Render target ---------------------------------------------------------------

void GlesRenderer::ReleaseTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    fbo_ = colorRb_ = depthRb_ = 0;
    msaaActive_ = false;
    targetWidth_ = targetHeight_ = 0;
}

void GlesRenderer::EnsureTarget(int width, int height) {
    if (msaaRequested_ < 2) return;
    if (fbo_ && width == targetWidth_ && height == targetHeight_) return;
    ReleaseTarget();
    // Resolving a multisampled buffer by blit needs the same colour format on both sides, so
    // the offscreen buffer copies the window's (RGBA8 on most, RGB8 on some EGL surfaces).
    GLint bits[4] = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum names[4] = {
        GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
        GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
    for (int i = 0; i < 4; ++i)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, names[i], &bits[i]);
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
    hasCamera_ = false;
    inFrame_ = true;
    meshDraws_.clear();
    blobs_.clear();
    billboards_.clear();
    worldQuads_.clear();
    effects_.clear();
    canvases_.clear();
    canvasQuads_.clear();
    openCanvas_ = -1;
    counting_ = {};
}

void GlesRenderer::SetCamera(const CameraView& camera) {
    camera_ = camera;
    eye_ = Vector3(glm::inverse(camera.view)[3]);
    hasCamera_ = true;
}

void GlesRenderer::SubmitMesh(const MeshDraw& draw) {
    if (!FindMesh(draw.mesh)) return;
    meshDraws_.push_back(draw);
}

void GlesRenderer::SubmitBlobShadow(const BlobShadow& shadow) {
    if (!(shadow.radius > 0.0f) || !(shadow.opacity > 0.0f)) return;
    blobs_.push_back(shadow);
}

void GlesRenderer::SubmitBillboards(const EffectBatch& batch, std::span<const Billboard> items) {
    if (items.empty()) return;
    effects_.push_back({batch, static_cast<uint32_t>(billboards_.size()),
                        static_cast<uint32_t>(items.size()), true});
    billboards_.insert(billboards_.end(), items.begin(), items.end());
}

void GlesRenderer::SubmitWorldQuads(const EffectBatch& batch, std::span<const WorldQuad> items) {
    if (items.empty()) return;
    effects_.push_back({batch, static_cast<uint32_t>(worldQuads_.size()),
                        static_cast<uint32_t>(items.size()), false});
    worldQuads_.insert(worldQuads_.end(), items.begin(), items.end());
}

void GlesRenderer::BeginCanvas(const CanvasDesc& canvas) {
    if (openCanvas_ >= 0) EndCanvas();
    PendingCanvas c;
    c.desc = canvas;
    c.firstQuad = static_cast<uint32_t>(canvasQuads_.size());
    canvases_.push_back(c);
    openCanvas_ = static_cast<int>(canvases_.size()) - 1;
}

void GlesRenderer::SubmitQuads(std::span<const CanvasQuad> quads) {
    if (openCanvas_ < 0) {
        if (!loggedOutsideCanvas_ && !quads.empty()) {
            loggedOutsideCanvas_ = true;
            Log::Warning("Render: interface quads submitted outside BeginCanvas/EndCanvas dropped");
        }
        return;
    }
    canvasQuads_.insert(canvasQuads_.end(), quads.begin(), quads.end());
}

void GlesRenderer::EndCanvas() {
    if (openCanvas_ < 0) return;
    PendingCanvas& c = canvases_[openCanvas_];
    c.quadCount = static_cast<uint32_t>(canvasQuads_.size()) - c.firstQuad;
    openCanvas_ = -1;
}

// [SECTION] Drawing ---------------------------------------------------------------------

void GlesRenderer::DrawMeshes() {
    if (meshDraws_.empty()) return;
    meshOrder_.resize(meshDraws_.size());
    for (uint32_t i = 0; i < meshOrder_.size(); ++i) meshOrder_[i] = i;
    // State sort: one run per (texture, mesh) pair, each run one instanced draw call.
    std::sort(meshOrder_.begin(), meshOrder_.end(), [this](uint32_t a, uint32_t b) {
        const MeshDraw& x = meshDraws_[a];
        const MeshDraw& y = meshDraws_[b];
        if (x.texture != y.texture) return x.texture < y.texture;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        return a < b;
    });
    instances_.resize(meshDraws_.size());
    for (size_t i = 0; i < meshOrder_.size(); ++i) {
        const MeshDraw& d = meshDraws_[meshOrder_[i]];
        Instance& inst = instances_[i];
        std::memcpy(inst.model, glm::value_ptr(d.world), sizeof inst.model);
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.world)));
        std::memcpy(inst.normal, glm::value_ptr(n), sizeof inst.normal);
        inst.color[0] = d.color.r;
        inst.color[1] = d.color.g;
        inst.color[2] = d.color.b;
        inst.color[3] = d.color.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceVboCapacity_) {
        instanceVboCapacity_ = std::max(bytes, instanceVboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceVboCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    glUseProgram(meshProgram_.Id());
    const Matrix4 viewProj = camera_.projection * camera_.view;
    glUniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    const Vector3 toLight = -Normalized(camera_.lightDirection, {0, -1, 0});
    glUniform3f(uMeshLightDir_, toLight.x, toLight.y, toLight.z);
    glUniform3f(uMeshLightColor_, camera_.lightColor.r, camera_.lightColor.g, camera_.lightColor.b);
    glUniform3f(uMeshSky_, camera_.skyAmbient.r, camera_.skyAmbient.g, camera_.skyAmbient.b);
    glUniform3f(uMeshGround_, camera_.groundAmbient.r, camera_.groundAmbient.g,
                camera_.groundAmbient.b);
    glUniform1i(uMeshTex_, 0);
    glActiveTexture(GL_TEXTURE0);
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
        const GpuMesh* m = FindMesh(first.mesh);
        const GpuTexture* t = FindTexture(first.texture);
        if (!t) t = FindTexture(whiteTexture_);
        glBindTexture(GL_TEXTURE_2D, t->id);
        glBindVertexArray(m->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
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
        counting_.triangles += m->indexCount / 3 * count;
        i = j;
    }
    counting_.meshes += static_cast<int>(meshDraws_.size());
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlesRenderer::AppendQuad(const Vector3 (&p)[4], Vector2 uvMin, Vector2 uvMax, uint32_t color,
                              const Vector2 (&local)[4], const float (&clip)[4],
                              TextureHandle texture, BlendMode blend, Pass pass) {
    if (!FindTexture(texture)) texture = whiteTexture_;
    const Vector2 uv[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    for (int k = 0; k < 4; ++k) {
        QuadVertex v;
        v.x = p[k].x, v.y = p[k].y, v.z = p[k].z;
        v.u = uv[k].x, v.v = uv[k].y;
        v.color = color;
        v.lx = local[k].x, v.ly = local[k].y;
        std::memcpy(v.clip, clip, sizeof v.clip);
        quadVerts_.push_back(v);
    }
    const auto quadIndex = static_cast<uint32_t>(quadVerts_.size() / 4 - 1);
    if (!batches_.empty()) {
        QuadBatch& last = batches_.back();
        if (last.texture == texture && last.blend == blend && last.pass == pass &&
            last.firstQuad + last.quadCount == quadIndex) {
            ++last.quadCount;
            return;
        }
    }
    batches_.push_back({quadIndex, 1, texture, blend, pass});
}

void GlesRenderer::BuildQuadStream() {
    quadVerts_.clear();
    batches_.clear();
    if (hasCamera_) {
        // Blob shadows, lifted a hair above the ground so they do not fight the floor.
        for (const BlobShadow& s : blobs_) {
            const Vector3 c = s.center + Vector3(0, 0.01f, 0);
            const float r = s.radius;
            const Vector3 p[4] = {c + Vector3(-r, 0, r), c + Vector3(r, 0, r),
                                  c + Vector3(r, 0, -r), c + Vector3(-r, 0, -r)};
            AppendQuad(p, {0, 0}, {1, 1}, PackColor({0, 0, 0, s.opacity}), kZeroLocal, kNoClip,
                       blobTexture_, BlendMode::Alpha, Pass::World);
        }
        // Billboards face the camera: its right and up axes are the view matrix' rows.
        const Vector3 right(camera_.view[0][0], camera_.view[1][0], camera_.view[2][0]);
        const Vector3 up(camera_.view[0][1], camera_.view[1][1], camera_.view[2][1]);
        for (const PendingEffect& e : effects_) {
            for (uint32_t i = 0; i < e.count; ++i) {
                if (e.billboard) {
                    const Billboard& b = billboards_[e.first + i];
                    const float h = b.size * 0.5f;
                    const float cs = std::cos(b.rotation) * h, sn = std::sin(b.rotation) * h;
                    const Vector3 ax = right * cs + up * sn, ay = up * cs - right * sn;
                    const Vector3 p[4] = {b.center - ax - ay, b.center + ax - ay,
                                          b.center + ax + ay, b.center - ax + ay};
                    AppendQuad(p, b.uvMin, b.uvMax, PackColor(b.color), kZeroLocal, kNoClip,
                               e.batch.texture, e.batch.blend, Pass::World);
                } else {
                    const WorldQuad& q = worldQuads_[e.first + i];
                    AppendQuad(q.corners, q.uvMin, q.uvMax, PackColor(q.color), kZeroLocal, kNoClip,
                               e.batch.texture, e.batch.blend, Pass::World);
                }
            }
        }
    }
    // Canvases: world ones back to front (farthest first), then screen ones by layer with
    // submission order breaking ties.
    canvasOrder_.clear();
    for (uint32_t i = 0; i < canvases_.size(); ++i) {
        PendingCanvas& c = canvases_[i];
        if (c.desc.space == CanvasSpace::World) {
            if (!hasCamera_) continue;
            const Vector3 origin(c.desc.transform[3]);
            c.sortKey = glm::length(origin - eye_);
        }
        canvasOrder_.push_back(i);
    }
    // std::sort with the index as the last key: as stable as stable_sort, without its buffer.
    std::sort(canvasOrder_.begin(), canvasOrder_.end(), [this](uint32_t a, uint32_t b) {
        const PendingCanvas& x = canvases_[a];
        const PendingCanvas& y = canvases_[b];
        if (x.desc.space != y.desc.space) return x.desc.space == CanvasSpace::World;
        if (x.desc.space == CanvasSpace::World) {
            if (x.sortKey != y.sortKey) return x.sortKey > y.sortKey;
        } else if (x.desc.sortingOrder != y.desc.sortingOrder) {
            return x.desc.sortingOrder < y.desc.sortingOrder;
        }
        return a < b;
    });
    screenVerts_.clear();
    screenBoxes_.clear();
    screenNext_.clear();
    screenBatches_.clear();
    for (uint32_t ci : canvasOrder_) {
        const PendingCanvas& c = canvases_[ci];
        const bool world = c.desc.space == CanvasSpace::World;
        for (uint32_t i = 0; i < c.quadCount; ++i) {
            const CanvasQuad& q = canvasQuads_[c.firstQuad + i];
            Vector3 p[4];
            for (int k = 0; k < 4; ++k) {
                const Vector4 v = c.desc.transform * Vector4(q.corners[k], 0.0f, 1.0f);
                p[k] = Vector3(v) / (v.w != 0.0f ? v.w : 1.0f);
            }
            float clip[4];
            if (q.clipped) {
                clip[0] = q.clip.x, clip[1] = q.clip.y, clip[2] = q.clip.xMax(),
                clip[3] = q.clip.yMax();
            } else {
                std::memcpy(clip, kNoClip, sizeof clip);
            }
            if (world)
                AppendQuad(p, q.uvMin, q.uvMax, PackColor(q.color), q.corners, clip, q.texture,
                           BlendMode::Alpha, Pass::World);
            else
                StageScreenQuad(c.desc.transform, p, q, clip);
        }
    }
    FlushScreenQuads();
}

namespace {

bool Overlaps(const GlesRenderer::Box2& a, const GlesRenderer::Box2& b) {
    // Strict: quads that only share an edge do not cover each other's pixels.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

GlesRenderer::Box2 BoxOf(const Vector3* p, int n) {
    GlesRenderer::Box2 b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int k = 1; k < n; ++k) {
        b.x0 = std::min(b.x0, p[k].x), b.y0 = std::min(b.y0, p[k].y);
        b.x1 = std::max(b.x1, p[k].x), b.y1 = std::max(b.y1, p[k].y);
    }
    return b;
}

}  // namespace

void GlesRenderer::StageScreenQuad(const Matrix4& transform, const Vector3 (&p)[4],
                                   const CanvasQuad& q, const float (&clip)[4]) {
    Box2 box = BoxOf(p, 4);
    if (q.clipped) {
        const Vector2 cc[4] = {
            {clip[0], clip[1]}, {clip[2], clip[1]}, {clip[2], clip[3]}, {clip[0], clip[3]}};
        Vector3 cp[4];
        for (int k = 0; k < 4; ++k) cp[k] = Vector3(transform * Vector4(cc[k], 0.0f, 1.0f));
        const Box2 cb = BoxOf(cp, 4);
        box = {std::max(box.x0, cb.x0), std::max(box.y0, cb.y0), std::min(box.x1, cb.x1),
               std::min(box.y1, cb.y1)};
        if (box.x0 >= box.x1 || box.y0 >= box.y1) return;  // clipped away entirely
    }
    const TextureHandle texture = FindTexture(q.texture) ? q.texture : whiteTexture_;
    const auto index = static_cast<uint32_t>(screenBoxes_.size());
    const Vector2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    const uint32_t color = PackColor(q.color);
    for (int k = 0; k < 4; ++k) {
        QuadVertex v;
        v.x = p[k].x, v.y = p[k].y, v.z = p[k].z;
        v.u = uv[k].x, v.v = uv[k].y;
        v.color = color;
        v.lx = q.corners[k].x, v.ly = q.corners[k].y;
        std::memcpy(v.clip, clip, sizeof v.clip);
        screenVerts_.push_back(v);
    }
    screenBoxes_.push_back(box);
    screenNext_.push_back(kEndOfList);

    // Interface quads may be drawn out of submission order as long as every quad still
    // comes after each earlier quad it overlaps. So a quad joins the earliest batch of its
    // texture that no later batch's quads overlap it from; a sprite, label, sprite, label
    // sequence of non-overlapping widgets becomes two batches instead of four.
    int target = -1;
    int steps = 0;
    for (int bi = static_cast<int>(screenBatches_.size()) - 1; bi >= 0 && steps < 64;
         --bi, ++steps) {
        const ScreenBatch& b = screenBatches_[bi];
        if (b.texture == texture) target = bi;
        if (!Overlaps(b.bounds, box)) continue;
        bool hit = false;
        for (uint32_t qi = b.head; qi != kEndOfList && !hit; qi = screenNext_[qi])
            hit = Overlaps(screenBoxes_[qi], box);
        if (hit) break;
    }
    if (target < 0) {
        screenBatches_.push_back({texture, box, index, index});
        return;
    }
    ScreenBatch& b = screenBatches_[target];
    screenNext_[b.tail] = index;
    b.tail = index;
    b.bounds = {std::min(b.bounds.x0, box.x0), std::min(b.bounds.y0, box.y0),
                std::max(b.bounds.x1, box.x1), std::max(b.bounds.y1, box.y1)};
}

void GlesRenderer::FlushScreenQuads() {
    for (const ScreenBatch& b : screenBatches_) {
        const auto first = static_cast<uint32_t>(quadVerts_.size() / 4);
        uint32_t count = 0;
        for (uint32_t qi = b.head; qi != kEndOfList; qi = screenNext_[qi], ++count)
            quadVerts_.insert(quadVerts_.end(), screenVerts_.begin() + qi * 4,
                              screenVerts_.begin() + qi * 4 + 4);
        batches_.push_back({first, count, b.texture, BlendMode::Alpha, Pass::Screen});
    }
}

void GlesRenderer::DrawQuadStream() {
    if (quadVerts_.empty()) return;
    const size_t quads = quadVerts_.size() / 4;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const size_t bytes = quadVerts_.size() * sizeof(QuadVertex);
    if (bytes > quadVboCapacity_) {
        quadVboCapacity_ = std::max(bytes, quadVboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, quadVboCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, quadVerts_.data());
    if (quads > quadIboQuads_) {
        // The index pattern never changes, so it is written once for the largest frame seen.
        quadIboQuads_ = std::max(quads, std::max<size_t>(quadIboQuads_ * 2, 4096));
        std::vector<uint32_t> idx(quadIboQuads_ * 6);
        for (uint32_t q = 0; q < quadIboQuads_; ++q) {
            const uint32_t b = q * 4;
            const uint32_t pattern[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(&idx[q * 6], pattern, sizeof pattern);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(),
                     GL_STATIC_DRAW);
    }

    glUseProgram(quadProgram_.Id());
    glUniform1i(uQuadTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const Matrix4 viewProj = camera_.projection * camera_.view;
    const Matrix4 identity(1.0f);
    int pass = -1;
    TextureHandle bound = kNoTexture;
    int additive = -1;
    for (const QuadBatch& b : batches_) {
        if (static_cast<int>(b.pass) != pass) {
            pass = static_cast<int>(b.pass);
            if (b.pass == Pass::World) {
                glEnable(GL_DEPTH_TEST);
                glUniformMatrix4fv(uQuadMvp_, 1, GL_FALSE, glm::value_ptr(viewProj));
            } else {
                glDisable(GL_DEPTH_TEST);
                glUniformMatrix4fv(uQuadMvp_, 1, GL_FALSE, glm::value_ptr(identity));
            }
        }
        if (b.texture != bound) {
            bound = b.texture;
            glBindTexture(GL_TEXTURE_2D, FindTexture(b.texture)->id);
        }
        const int add = b.blend == BlendMode::Additive ? 1 : 0;
        if (add != additive) {
            additive = add;
            glUniform1f(uQuadAdditive_, static_cast<float>(add));
        }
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
    if (openCanvas_ >= 0) EndCanvas();
    inFrame_ = false;
    if (viewport_.width <= 0 || viewport_.height <= 0) {
        stats_ = counting_;
        return;
    }
    EnsureTarget(viewport_.width, viewport_.height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaActive_ ? fbo_ : 0);
    glViewport(0, 0, viewport_.width, viewport_.height);
    const Color clear = hasCamera_ ? camera_.clearColor : CameraView{}.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (hasCamera_) DrawMeshes();
    BuildQuadStream();
    DrawQuadStream();
    if (msaaActive_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, viewport_.width, viewport_.height, 0, 0, viewport_.width,
                          viewport_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    CheckErrors("frame");
    stats_ = counting_;
}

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

void GlesRenderer::Finish() { glFinish(); }

}  // namespace eng
