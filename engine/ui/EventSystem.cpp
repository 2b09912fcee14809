/*
 * Turns the frame's touches into calls on handler components. Process looks up the slot of each
 * touch, HitTest stores what lies under the point, and Press, Move or Release read that stored hit
 * to choose receivers and send events. The PointerEventData in the slot carries the gesture from
 * frame to frame: Press records the pressed object and the drag receiver, Move may cancel the
 * press when a drag starts, and Release sends the closing events and clears both. HitTest has to
 * run before the other three, as they do not raycast themselves.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Casts across from the component to the event interface, so a component gets just the events
// whose interface it implements. A disabled component counts as having no handler.
template <class I>
I* HandlerOn(GameObject* go, int index) {
    Component* c = go->GetComponentAt(index);
    auto* b = c->As<Behaviour>();
    if (!b || !b->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<I*>(c);
}

// Calls the event on every live handler of `go`; true when there was one.
template <class I>
bool Execute(GameObject* go, void (I::*method)(PointerEventData&), PointerEventData& e) {
    if (!go) return false;
    // The loop tests this reference before each step: when a handler destroys the object, the loop
    // ends without touching `go` again.
    const Ref<GameObject> keep(go);
    bool any = false;
    // By index: a handler may add or remove components; the count is read every time.
    for (int i = 1; keep && i < go->componentCount(); ++i) {
        if (I* h = HandlerOn<I>(go, i)) {
            (h->*method)(e);
            any = true;
        }
    }
    return any;
}

bool Handles(GameObject* go, const auto& probe) {
    for (int i = 1; i < go->componentCount(); ++i)
        if (probe(go, i)) return true;
    return false;
}

// The object itself or its nearest ancestor with a live I handler.
template <class I>
GameObject* HandlerFor(GameObject* go) {
    // An inactive object is passed over, but the climb goes on to its parents.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (!o->activeInHierarchy()) continue;
        if (Handles(o, [](GameObject* g, int i) { return HandlerOn<I>(g, i) != nullptr; }))
            return o;
    }
    return nullptr;
}

// Sends the event to the first object on the way up that handles it; returns that object.
template <class I>
GameObject* ExecuteHierarchy(GameObject* go, void (I::*method)(PointerEventData&),
                             PointerEventData& e) {
    // The receiver is settled before anything is called, so the event stops at one object even if
    // its handlers do nothing with it.
    GameObject* target = HandlerFor<I>(go);
    if (target) Execute<I>(target, method, e);
    return target;
}

bool IsWorld(const RaycastResult& r) {
    return r.canvas->effectiveRenderMode() == RenderMode::WorldSpace;
}

// Screen canvases first (topmost canvas first), then world canvases nearest first; inside a
// canvas the greatest depth first.
bool HitBefore(const RaycastResult& a, const RaycastResult& b) {
    const bool wa = IsWorld(a), wb = IsWorld(b);
    if (wa != wb) return !wa;
    // Distance decides only between different world canvases, because the hits of one canvas share
    // a single distance. Equal distances fall through to the sort rank.
    if (wa && a.canvas != b.canvas && a.distance != b.distance) return a.distance < b.distance;
    if (a.sortRank != b.sortRank) return a.sortRank > b.sortRank;
    return a.depth > b.depth;
}

}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

// A finger still down after this stays ignored until it touches again, since Process opens a slot
// only for a touch that has just begun.
void EventSystem::Reset() {
    for (Pointer& p : pointers_) p = Pointer{};
    mouse_ = Pointer{};
}

// Looks for the slot already held by this id, then, with `create`, takes a free one and wipes it
// so nothing of an earlier touch carries over. Returns null when all slots are taken, and Process
// then skips the touch.
EventSystem::Pointer* EventSystem::Slot(int pointerId, bool create) {
    for (Pointer& p : pointers_)
        if (p.inUse && p.data.pointerId == pointerId) return &p;
    if (!create) return nullptr;
    for (Pointer& p : pointers_) {
        if (!p.inUse) {
            p = Pointer{};
            p.inUse = true;
            p.data.pointerId = pointerId;
            return &p;
        }
    }
    return nullptr;
}

RaycastResult EventSystem::RaycastAll(Vector2 position, std::vector<RaycastResult>& out) {
    out.clear();
    const auto& canvases = UiSystem::canvasesInDrawOrder();
    // Going backwards through the draw order visits the topmost canvas first, which leaves little
    // for the sort to do.
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas* c = canvases[i];
        auto* rc = c->GetComponent<GraphicRaycaster>();
        if (rc && rc->isActiveAndEnabled()) rc->Raycast(position, out);
    }
    // Insertion sort: stable and allocation-free; the list is short and nearly sorted.
    for (size_t i = 1; i < out.size(); ++i) {
        const RaycastResult r = out[i];
        size_t j = i;
        // HitBefore is strict, so equal hits are not swapped and keep the order in which the
        // raycasters reported them.
        while (j > 0 && HitBefore(r, out[j - 1])) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = r;
    }
    return out.empty() ? RaycastResult{} : out.front();
}

void EventSystem::HitTest(Pointer& p, Vector2 position) {
    // The delta has to be taken before the old position is overwritten.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.pointerCurrentRaycast = RaycastAll(position, results_);
    p.over = p.data.pointerCurrentRaycast.valid();
}

// Moves the hover from one object to another. With siblings A and B under a panel, going from A to
// B sends exit to A and enter to B, while the panel hears nothing. A null `now` leaves `common`
// null, so the exits run up to the root.
void EventSystem::UpdateEnter(Pointer& p, GameObject* now) {
    GameObject* old = p.data.pointerEnter.Get();
    if (old == now) return;
    // Exit from the old object up to (not including) the first ancestor that also holds the
    // new one; enter from the new object up to the same ancestor.
    Transform* common = nullptr;
    for (Transform* t = old ? old->transform() : nullptr; t && now; t = t->parent()) {
        if (now->transform()->IsChildOf(t)) {
            common = t;
            break;
        }
    }
    for (Transform* t = old ? old->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerExitHandler>(t->gameObject(), &IPointerExitHandler::OnPointerExit, p.data);
    // Set between the two loops: exit handlers still see the old object in the event data, enter
    // handlers already see the new one.
    p.data.pointerEnter = now;
    for (Transform* t = now ? now->transform() : nullptr; t && t != common; t = t->parent())
        Execute<IPointerEnterHandler>(t->gameObject(), &IPointerEnterHandler::OnPointerEnter,
                                      p.data);
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& e = p.data;
    e.pressPosition = e.position;
    e.delta = {0, 0};
    e.eligibleForClick = true;
    e.dragging = false;
    e.used = false;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* go = e.pointerCurrentRaycast.gameObject();
    // The camera comes from the raycaster that reported the hit, else from the hit canvas;
    // pressing on empty space gives null.
    e.pressEventCamera =
        e.pointerCurrentRaycast.module
            ? e.pointerCurrentRaycast.module->eventCamera()
            : (e.pointerCurrentRaycast.canvas ? e.pointerCurrentRaycast.canvas->eventCamera()
                                              : nullptr);
    UpdateEnter(p, go);
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(go, &IPointerDownHandler::OnPointerDown, e);
    // An object that handles clicks but not presses still becomes the pressed object; without this
    // Release would have nothing to click.
    if (!pressed) pressed = HandlerFor<IPointerClickHandler>(go);
    e.pointerPress = pressed;
    e.rawPointerPress = go;
    // The drag receiver is chosen once, here, and keeps the drag even when the finger leaves it.
    e.pointerDrag = HandlerFor<IDragHandler>(go);
    // Sent before Move first reads useDragThreshold, so the handler can still change that flag for
    // this gesture.
    if (GameObject* d = e.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            d, &IInitializePotentialDragHandler::OnInitializePotentialDrag, e);
}

void EventSystem::Move(Pointer& p) {
    PointerEventData& e = p.data;
    UpdateEnter(p, e.pointerCurrentRaycast.gameObject());
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        // Straight distance from the press point, not the length of the path. Pressed at (100,
        // 100) and now at (106, 108), it is 10, which at a threshold of 10 starts the drag.
        const float moved = glm::length(e.position - e.pressPosition);
        if (e.useDragThreshold && moved < pixelDragThreshold) return;
        Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, e);
        e.dragging = true;
        // When the same object takes both press and drag, the press stays and can still end in a
        // click.
        if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, e);
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
    }
    // The frame that starts a drag also sends its first OnDrag if the pointer moved. The receiver
    // is fetched again because the handlers above may have destroyed it.
    if (e.dragging && e.delta != Vector2(0.0f) && (drag = e.pointerDrag.Get()))
        Execute<IDragHandler>(drag, &IDragHandler::OnDrag, e);
}

void EventSystem::Release(Pointer& p, bool canceled) {
    PointerEventData& e = p.data;
    GameObject* press = e.pointerPress.Get();
    if (press) Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, e);
    GameObject* clickHandler =
        HandlerFor<IPointerClickHandler>(e.pointerCurrentRaycast.gameObject());
    // Read again because the up handler may have destroyed the pressed object. The click needs the
    // finger to end over the same click receiver, with the press not cancelled by a drag.
    if ((press = e.pointerPress.Get()) && press == clickHandler && e.eligibleForClick && !canceled)
        Execute<IPointerClickHandler>(press, &IPointerClickHandler::OnPointerClick, e);
    if (e.dragging)
        if (GameObject* drag = e.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, e);
    // Cleared only after the handlers have run, so they can still read the state of the gesture.
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    UpdateEnter(p, nullptr);
}

void EventSystem::Process() {
    UiSystem::UpdateCanvases();
    // Pointers whose touch is gone without an end (input reset) are released as cancelled.
    for (Pointer& p : pointers_) {
        // A touch that ended normally also comes through here one frame later. Its first Release
        // has already cleared the receivers and the hover, so this second one sends nothing and
        // merely frees the slot.
        if (p.inUse && !Input::FindTouch(p.data.pointerId)) {
            Release(p, true);
            p.inUse = false;
        }
    }
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        Pointer* p = Slot(t.fingerId, t.phase == TouchPhase::Began);
        if (!p) continue;
        switch (t.phase) {
            case TouchPhase::Began:
                // Makes the delta of the first hit test zero instead of a jump from the slot's
                // initial position.
                p->data.position = t.position;
                HitTest(*p, t.position);
                Press(*p);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                HitTest(*p, t.position);
                Move(*p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                HitTest(*p, t.position);
                // The last movement counts too: a quick swipe that passes the threshold only on
                // its final frame still becomes a drag and cancels the press on another object.
                Move(*p);
                Release(*p, t.phase == TouchPhase::Canceled);
                // The slot lives on until the touch is gone next frame, so
                // IsPointerOverGameObject still answers for it this frame.
                break;
        }
    }
    // The mouse on its own: hover and wheel.
    if (n == 0) {
        const Vector3 m = Input::mousePosition();
        HitTest(mouse_, {m.x, m.y});
        const Vector2 wheel = Input::mouseScrollDelta();
        if (wheel != Vector2(0.0f)) {
            // The delta field carries the wheel movement during OnScroll; the next HitTest
            // replaces it with pointer movement.
            mouse_.data.delta = wheel;
            ExecuteHierarchy<IScrollHandler>(mouse_.data.pointerCurrentRaycast.gameObject(),
                                             &IScrollHandler::OnScroll, mouse_.data);
        }
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // While any finger is down the mouse is not hit-tested, so its stored answer would be stale
    // and the first touch answers instead.
    if (pointerId == -1) {
        if (Input::touchCount() > 0)
            pointerId = Input::GetTouch(0).fingerId;
        else
            return mouse_.over;
    }
    for (const Pointer& p : pointers_)
        if (p.inUse && p.data.pointerId == pointerId) return p.over;
    return false;
}

// Null as well once a drag has cancelled the press or the touch has been released.
GameObject* EventSystem::pressedObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.inUse && p.data.pointerId == pointerId) return p.data.pointerPress.Get();
    return nullptr;
}

}  // namespace eng
