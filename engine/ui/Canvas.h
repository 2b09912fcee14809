#pragma once
// The root of a piece of interface: the graphics below it (down to the next nested canvas)
// are drawn together as one batch and hit-tested together.
//
// Modes of a root canvas:
//   ScreenSpaceOverlay  canvas units are screen pixels divided by the scale factor; drawn
//                       over everything, no camera.
//   ScreenSpaceCamera   the canvas fills the view of `worldCamera` at `planeDistance` in front
//                       of it (the interface camera: orthographic, size 5, distance 100, so the
//                       canvas's world units are those of points like (4, 0, 100)); drawn over
//                       the world in camera depth, then layer order. Without a camera it
//                       behaves as an overlay (logged once).
//   WorldSpace          placed by its own transform in the world and drawn by the world
//                       camera; `worldCamera` (else Camera::main()) maps pointers to it.
// The root canvas's RectTransform is driven: for screen modes its size is the screen in canvas
// units (CanvasScaler sets the scale factor) and its placement follows the screen or camera.
//
// Sorting: canvases are drawn in ascending (sortingLayer, sortingOrder), ties in hierarchy
// order. A nested canvas draws after its parent canvas; with overrideSorting it uses its own
// layer and order, otherwise its parent's. Hit testing walks canvases in the reverse order.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour {
    ENG_OBJECT(Canvas, Behaviour)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    static void Reflect(TypeBuilder<Canvas>& t);

    // Screen pixels per canvas unit for screen modes (set by a CanvasScaler; 1 without).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);

    // Screen pixels one canvas unit covers, for rasterising text crisply: the scale factor for
    // screen modes; for world canvases measured through the event camera at the canvas's
    // distance in the last pass, in steps of a quarter octave so small camera moves do not
    // rebuild glyphs (1 without a camera in front of it).
    float textPixelScale() const;

    // No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The mode that applies: the root canvas's (an overlay when a camera mode has no camera).
    RenderMode effectiveRenderMode() const;
    // Camera mapping pointers to this canvas: null for overlays.
    Camera* eventCamera() const;
    RectTransform* rectTransform() const;

    // Graphics drawn by this canvas in draw order, from the last layout pass.
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    // Position of this canvas in the draw order of all canvases (0 drawn first).
    int sortRank() const { return sortRank_; }
    // Layer and order after inheritance.
    int effectiveSortingLayer() const { return layerKey_; }
    int effectiveSortingOrder() const { return orderKey_; }

    // Maps a screen point onto the canvas plane: the point in canvas units, its world
    // position and distance from the camera (0 for overlays). False when the pointer's ray
    // misses the plane (parallel, or the plane is behind the camera).
    bool ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint, Vector3& world,
                             float& distance) const;
    // The same through a given camera (a hit tester with its own event camera); null maps as
    // an overlay, which a world canvas cannot be (false).
    bool ScreenToCanvasPoint(Vector2 screen, const Camera* camera, Vector2& canvasPoint,
                             Vector3& world, float& distance) const;
    // How the renderer places this canvas's units.
    CanvasDesc Describe() const;

    // Runs a layout pass over every canvas now (UiSystem::UpdateCanvases).
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiPass;
    friend class UiSystem;
    friend class Graphic;
    // Sizes and places a root canvas for the screen or its camera.
    void UpdateRootGeometry();

    // Marks this canvas for layout (unless it is being laid out right now) and all its
    // graphics for new quads.
    void MarkDirty();
    // For layout only: the pass finds the graphics that moved.
    void MarkMoved();

    float scaleFactor_ = 1.0f;
    std::vector<Graphic*> graphics_;
    // This canvas's quads from the last time it was marked (reused while nothing changes).
    std::vector<CanvasQuad> quads_;
    // Root canvases: every canvas of its tree from its last layout, itself first.
    std::vector<Canvas*> tree_;
    float laidTextScale_ = -1.0f;  // textPixelScale() at the last layout
    bool layoutDirty_ = true;
    bool listDirty_ = true;
    bool allGraphicsDirty_ = true;
    bool laying_ = false;             // its tree is being laid out now
    bool listedNow_ = false;          // quads written in the current build
    Canvas* parentCanvas_ = nullptr;  // from the last pass
    // rootCanvas() until the hierarchy's structure version moves on.
    mutable Canvas* root_ = nullptr;
    mutable uint64_t rootVersion_ = 0;
    int sortRank_ = 0;
    int layerKey_ = 0, orderKey_ = 0, treeIndex_ = 0;
    float cameraDepth_ = 0;
    float worldPixelScale_ = 1.0f;
    bool warnedNoCamera_ = false;
    bool warnedNoRect_ = false;
    bool inPass_ = false;  // reached by the last pass
};

}  // namespace eng
