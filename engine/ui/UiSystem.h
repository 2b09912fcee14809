#pragma once
// The per-frame driver of the interface toolkit. The app calls, every frame:
//   UpdateCanvases()            in the pointer phase, before the EventSystem hit-tests, and
//                               again before drawing: sizes root canvases, runs layout (size
//                               fitters, layout groups, anchors) and gives every graphic its
//                               canvas, depth, inherited alpha, clip and canvas corners;
//   Tick(unscaledDeltaTime)     after LateUpdate: scroll inertia and elastic return, button
//                               press responses;
//   BuildDrawList(list, res)    before drawing: the quads of every canvas (UiDrawList.h).
// Everything reuses its buffers: a steady frame allocates nothing.
//
// Only what changed is redone. Every change that moves or restyles something (transform and
// rectangle setters, also when a tween drives them; text, sprite, colour, tint, fill and
// alpha setters; enabling, disabling and re-parenting; screen size, language, font and sprite
// atlas changes) marks the canvas that draws it. A root canvas is laid out again only when a
// canvas in its tree is marked for layout; a marked canvas's list is put together again from
// its graphics' own quads, of which only those of graphics that changed or moved are written
// again. Unmarked canvases keep last frame's quads. Public configuration fields (Text::fontSize,
// Image::type, the layout groups' settings, CanvasGroup::blocksRaycasts, ...) cannot tell: code
// that changes one on an object already on screen calls MarkChanged(component) afterwards.
#include <vector>

namespace eng {

class Canvas;
class Component;
class Graphic;
class RectTransform;
class UiDrawList;
class UiTextureResolver;
class Transform;

// Something the toolkit advances every frame with unscaled time (scroll views, buttons).
class IUiTickable {
public:
    virtual ~IUiTickable() = default;
    virtual void UiTick(float unscaledDeltaTime) = 0;
};

class UiSystem {
public:
    static void UpdateCanvases();
    static void Tick(float unscaledDeltaTime);
    // Replaces `out` with this frame's canvases and quads; runs UpdateCanvases first.
    static void BuildDrawList(UiDrawList& out, UiTextureResolver* resolver);

    // Every canvas reached by the last pass, in draw order (sortRank order).
    static const std::vector<Canvas*>& canvasesInDrawOrder();

    // Registration, done by the components themselves when enabled / disabled.
    static void RegisterCanvas(Canvas* c);
    static void UnregisterCanvas(Canvas* c);
    static void RegisterTickable(IUiTickable* t);
    static void UnregisterTickable(IUiTickable* t);

    // Layout of one subtree now (what UpdateCanvases does per root canvas); for code that
    // needs positions right after changing them.
    static void LayoutSubtree(Transform* root);

    // --- change tracking (see the top of this file) ---
    // The canvas drawing `t`'s object is redone in the next pass (nothing when none does).
    static void MarkDirty(Transform* t);
    // That canvas and every canvas nested below `t`: for changes that reach everything under
    // an object (a group's alpha, a rectangle's size, a mask, re-parenting).
    static void MarkSubtreeDirty(Transform* t);
    // After changing a public field of `component` on a live object.
    static void MarkChanged(const Component* component);
    // Every canvas (screen size, language, font).
    static void MarkAllDirty();
    // Finer marks used by the toolkit itself: `t` moved (the layout pass finds which graphics
    // it moved), or only `g`'s own look changed (and with `layoutToo` its preferred size).
    static void MarkMoved(RectTransform* t);
    static void MarkSubtreeMoved(Transform* t);
    static void MarkLook(Graphic* g, bool layoutToo);
    // The canvases whose quads the last BuildDrawList wrote again, in draw order; the others
    // reused the previous frame's.
    static const std::vector<const Canvas*>& canvasesListedLastBuild();
    // The root canvases the last UpdateCanvases laid out again.
    static const std::vector<const Canvas*>& rootsLaidOutLastUpdate();
};

}  // namespace eng
