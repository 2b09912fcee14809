#pragma once
// Plain data shared by the renderer interface, its backends and the code that fills draw
// lists. Nothing here knows about scene objects: the scene and interface walkers translate
// their components into these records once per frame.
//
// Alpha convention: every colour and every RGBA texture handed to the renderer is straight
// (not premultiplied) alpha, as PNG files and colour pickers give it. The renderer
// premultiplies texels once at upload and colours in the shader, and blends premultiplied
// (ONE, ONE_MINUS_SRC_ALPHA), so filtered sprite edges never show dark fringes and additive
// effects are the same blend with the output alpha forced to zero.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

// Handles are small integers; 0 is "none" and is always safe to pass.
using MeshHandle = uint32_t;
using TextureHandle = uint32_t;
inline constexpr MeshHandle kNoMesh = 0;
inline constexpr TextureHandle kNoTexture = 0;

// RGBA8: four bytes per texel, straight alpha. R8: one byte per texel, read as coverage
// (alpha) by the shaders; glyph atlases and soft masks use it.
enum class TextureFormat : uint8_t { RGBA8, R8 };

enum class TextureFilter : uint8_t { Linear, Nearest };

enum class BlendMode : uint8_t { Alpha, Additive };

// One vertex of a lit mesh. Positions in model units, normals unit length, colour as
// straight-alpha RGBA8 packed 0xAABBGGRR (byte order r, g, b, a in memory).
struct MeshVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    uint32_t color = 0xFFFFFFFFu;
    Vector2 uv{0.0f};
};

// Packs a colour (components clamped to 0..1) into the MeshVertex / quad byte order.
uint32_t PackColor(const Color& c);
Color UnpackColor(uint32_t packed);

// Target area in framebuffer pixels (drawable size, not window points on high-DPI screens).
struct Viewport {
    int width = 0;
    int height = 0;
};

// The world camera and its lighting for one frame. `lightDirection` points from the light
// into the scene (it need not be normalised). Ambient is hemispheric: normals facing up get
// `skyAmbient`, facing down `groundAmbient`, blended in between.
// A left-handed camera (the scene's +z-forward Camera, whose view and projection together
// mirror the usual right-handed pair) is fine: the renderer flips its face culling to match.
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Color clearColor = Color::FromRgb(0x1E2235);
    bool clear = true;
    Vector3 lightDirection{-0.4f, -1.0f, -0.3f};
    Color lightColor{0.85f, 0.8f, 0.72f, 1.0f};
    Color skyAmbient{0.55f, 0.58f, 0.7f, 1.0f};
    Color groundAmbient{0.3f, 0.27f, 0.3f, 1.0f};
};

// One lit mesh instance. `color` multiplies the vertex colours; `texture` (optional)
// multiplies both. Draw order of opaque meshes is the renderer's choice (it sorts by state).
struct MeshDraw {
    MeshHandle mesh = kNoMesh;
    Matrix4 world{1.0f};
    Color color = Color::White();
    TextureHandle texture = kNoTexture;
};

// A soft dark ellipse lying on the ground under a character or prop: `center` is on the
// ground plane (y up), `radius` in world units, `opacity` 0..1 at the centre.
struct BlobShadow {
    Vector3 center{0.0f};
    float radius = 0.5f;
    float opacity = 0.35f;
};

// A camera-facing square particle: `size` is the full edge length in world units,
// `rotation` in radians about the view axis. UVs cover the rectangle uvMin..uvMax.
struct Billboard {
    Vector3 center{0.0f};
    float size = 0.1f;
    float rotation = 0.0f;
    Color color = Color::White();
    Vector2 uvMin{0.0f};
    Vector2 uvMax{1.0f};
};

// A free quad in world space (trail segments, ground decals). Corners in order: the one at
// uvMin, then along u, then uvMax, then along v.
struct WorldQuad {
    Vector3 corners[4];
    Color color = Color::White();
    Vector2 uvMin{0.0f};
    Vector2 uvMax{1.0f};
};

// Texture and blending shared by a list of billboards or world quads.
struct EffectBatch {
    TextureHandle texture = kNoTexture;
    BlendMode blend = BlendMode::Alpha;
};

// Where a canvas draws. World canvases (station panels, floating texts) are placed by their
// matrix in the world, drawn by the world camera with depth test and sorted back to front;
// screen canvases are the interface, drawn on top of everything in `sortingOrder` order
// (ties keep submission order) with a matrix from canvas units straight to clip space.
enum class CanvasSpace : uint8_t { World, Screen };

struct CanvasDesc {
    CanvasSpace space = CanvasSpace::Screen;
    // Canvas units (the canvas' xy plane, z = 0) -> world units (World) or clip space (Screen).
    Matrix4 transform{1.0f};
    int sortingOrder = 0;

    // A screen canvas whose units are framebuffer pixels, origin at the lower-left corner.
    static CanvasDesc ScreenPixels(const Viewport& viewport, int sortingOrder = 0);
};

// One interface quad in canvas units. Corners go counter-clockwise from the lower-left
// (bl, br, tr, tl) so rotated and scaled rect transforms map straight onto it; UVs map
// uvMin to the first corner and uvMax to the third. A quad is drawn only where its corners
// fall inside `clip` (canvas units) when `clipped` is set (RectMask2D); texture kNoTexture
// draws flat colour. R8 textures (glyph atlases) tint `color` by the texel's coverage.
struct CanvasQuad {
    Vector2 corners[4];
    Vector2 uvMin{0.0f};
    Vector2 uvMax{1.0f};
    Color color = Color::White();
    TextureHandle texture = kNoTexture;
    bool clipped = false;
    Rect clip{};

    // An axis-aligned quad covering `r`.
    static CanvasQuad FromRect(const Rect& r, const Color& color,
                               TextureHandle texture = kNoTexture, Vector2 uvMin = {0, 0},
                               Vector2 uvMax = {1, 1});
};

// Counted by the renderer for the last finished frame.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshes = 0;  // mesh instances submitted
    int quads = 0;   // canvas, effect and shadow quads submitted
};

}  // namespace eng
