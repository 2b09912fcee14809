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
#include <vector>

namespace eng {

class Canvas;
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
};

}  // namespace eng
