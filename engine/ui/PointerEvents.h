#pragma once
// Pointer events of the interface: the data of one pointer (a touch, or the mouse) as the
// EventSystem tracks it, the result of hit testing, and the handler interfaces a behaviour
// implements to receive events. The EventSystem delivers an event to the first behaviour that
// implements the interface on the object hit or on its nearest ancestor that has one.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Graphic;
class Canvas;
class GraphicRaycaster;

struct RaycastResult {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* module = nullptr;
    int depth = -1;             // draw order within its canvas (greater is on top)
    int sortRank = 0;           // draw order of the canvas among all canvases (greater is on top)
    float distance = 0;         // from the event camera (0 for overlay canvases)
    Vector2 canvasPoint{0.0f};  // the pointer in canvas units
    Vector3 worldPosition{0.0f};
    GameObject* gameObject() const;
    bool valid() const { return graphic != nullptr; }
};

struct PointerEventData {
    int pointerId = -1;      // touch finger id, or -1 for the mouse
    Vector2 position{0.0f};  // screen pixels, lower-left origin
    Vector2 delta{0.0f};     // since the last frame
    Vector2 pressPosition{0.0f};
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;  // object under the pointer that got the enter event
    Ref<GameObject> pointerPress;  // object that received the press
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;  // object receiving drag events
    // The camera that maps this pointer to the object hit (null for overlay canvases).
    const class Camera* pressEventCamera = nullptr;
    const class Camera* enterEventCamera = nullptr;
    bool used = false;
};

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
    virtual ~IPointerEnterHandler() = default;
};
class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
    virtual ~IPointerExitHandler() = default;
};
class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
    virtual ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
    virtual ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
    virtual ~IPointerClickHandler() = default;
};
// Called on the drag receiver when the pointer goes down, before any movement.
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
    virtual ~IInitializePotentialDragHandler() = default;
};
class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
    virtual ~IBeginDragHandler() = default;
};
class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual ~IDragHandler() = default;
};
class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
    virtual ~IEndDragHandler() = default;
};
// The mouse wheel over an object: `delta` of the event holds the wheel's (x, y) steps.
class IScrollHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
    virtual ~IScrollHandler() = default;
};

}  // namespace eng
