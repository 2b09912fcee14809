#pragma once
// Routes pointers to the interface. Once per frame, in the pointer phase (after Input has
// taken the frame's events), Process() hit-tests every touch (the desktop's left button is
// touch 0) against every canvas that has a GraphicRaycaster, topmost canvas first, and sends
// the events to the object hit or its nearest ancestor that handles them:
//   enter / exit     as the object under a pressed pointer changes;
//   down             on the frame the touch begins (to IPointerDownHandler, else the object
//                    that would take the click), then potential-drag to the drag receiver;
//   begin drag / drag / end drag   once the touch has moved pixelDragThreshold pixels; the
//                    press is then cancelled (up without click) when the drag receiver is
//                    another object, so a button inside a scroll view does not fire after
//                    scrolling;
//   up, click        when the touch ends: up to the pressed object, click when it is also the
//                    click receiver of the object now under the pointer.
// The mouse without a button is hit-tested for IsPointerOverGameObject and the wheel, which
// goes to the IScrollHandler under the mouse.
// Handlers may change the hierarchy; objects are held by weak references and re-checked.
#include <vector>

#include "engine/ui/PointerEvents.h"

namespace eng {

class EventSystem {
public:
    static EventSystem& Instance();

    float pixelDragThreshold = 10.0f;

    // The frame's pointer dispatch.
    void Process();
    // Whether the pointer `pointerId` (a finger id; -1: the primary pointer, that is the mouse
    // or the first finger) was over an interface graphic at the last Process().
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The topmost hit at a screen point, now (runs the raycasters).
    RaycastResult RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& out);
    // Object currently pressed by `pointerId`, or null.
    GameObject* pressedObject(int pointerId) const;
    // Forgets all pointers (without sending events).
    void Reset();

private:
    struct Pointer {
        bool inUse = false;
        bool over = false;  // over a graphic at the last hit test
        PointerEventData data;
    };
    Pointer* Slot(int pointerId, bool create);
    void HitTest(Pointer& p, Vector2 position);
    void Press(Pointer& p);
    void Move(Pointer& p);
    void Release(Pointer& p, bool canceled);
    void UpdateEnter(Pointer& p, GameObject* now);

    static constexpr int kMaxPointers = 11;
    Pointer pointers_[kMaxPointers];
    Pointer mouse_;  // the mouse when no button is held
    std::vector<RaycastResult> results_;
    float clock_ = 0.0f;
};

}  // namespace eng
