/*
 * Rebuilds the list of tappable things in three passes: buttons, upgrade rows, then world
 * colliders. Each pass picks a kind and a label and hands the object to AddRect or AddBox, which
 * reduce it to a screen box; ToWindow then clips, flips and rounds that box, and a box with no
 * area left is dropped. Fingerprint and ToJson read the finished list through the object and text
 * pointers stored in it, so they belong right after Collect, while those objects still exist.
 */
#include "ui/UiMap.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CheckClickProxy.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "ui/BaseWindow.h"
#include "ui/FlyRewardProxy.h"
#include "ui/UpgradeView.h"

namespace {

// The window's empty-area catcher is named so by the window that adds it.
constexpr std::string_view kCatcherName = "EmptyClose";
// The pooled crate of a worker who is still in the grave.
constexpr std::string_view kGraveName = "Box_Cashier";
// A group this transparent draws nothing.
constexpr float kInvisibleAlpha = 0.001f;

// The component on the object itself, or null when it is missing, disabled or on an inactive
// object.
template <class T>
T* Live(const eng::GameObject* go) {
    T* c = go->GetComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Unlike Live, this accepts a disabled component: presence alone counts, on the object or on any
// ancestor up to the root.
template <class T>
bool OnSelfOrAbove(const eng::GameObject* go) {
    for (const eng::Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<T>()) return true;
    return false;
}

// Whether the canvas groups above let `go` be seen and hit.
struct GroupState {
    bool visible = true;
    bool blocks = true;
};
// Alphas multiply on the way up, so 0.5 inside 0.5 gives 0.25, and a single group at 0 hides
// everything under it. One group that lets raycasts through is enough to clear `blocks`. Disabled
// groups are skipped and have no say in either.
GroupState GroupsAbove(const eng::GameObject* go) {
    GroupState s;
    float alpha = 1.0f;
    for (const eng::Transform* t = go->transform(); t; t = t->parent()) {
        const auto* g = Live<eng::CanvasGroup>(t->gameObject());
        if (!g) continue;
        alpha *= g->alpha();
        if (!g->blocksRaycasts) s.blocks = false;
        // The break stands after both updates, so this group's own alpha and flag still count and
        // only the groups further up are left out.
        if (g->ignoreParentGroups) break;
    }
    s.visible = alpha > kInvisibleAlpha;
    return s;
}

// The nearest canvas above (or on) `go`; null when that one is switched off or there is none.
const eng::Canvas* CanvasOf(const eng::GameObject* go) {
    for (const eng::Transform* t = go->transform(); t; t = t->parent()) {
        if (const auto* c = t->gameObject()->GetComponent<eng::Canvas>())
            return c->isActiveAndEnabled() ? c : nullptr;
    }
    return nullptr;
}

// Screen box (pixels, lower left) of a rectangle's corners seen through `camera` (null: the
// overlay, whose world units are pixels). False when a corner lies behind the camera.
bool ScreenBox(const eng::Vector3* corners, int count, const eng::Camera* camera, float& x0,
               float& y0, float& x1, float& y1) {
    // The box starts inside out, so the first corner sets all four bounds.
    x0 = y0 = INFINITY;
    x1 = y1 = -INFINITY;
    for (int i = 0; i < count; ++i) {
        eng::Vector3 s = corners[i];
        if (camera) {
            s = camera->WorldToScreenPoint(corners[i]);
            // The z of a screen point is its distance in front of the camera. A point at or behind
            // the camera has no usable x and y, so the whole box is refused instead of being cut.
            if (s.z <= 0.0f) return false;
        }
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return true;
}

// Intersects the box with the rectangle of each enabled mask above the object. The walk starts at
// the parent, so a mask on the object itself does not clip it. A row from y 100 to 180 under a
// mask from 150 to 600 keeps 150 to 180. A row scrolled out entirely ends with its low edge above
// its high edge; that is left so, and ToWindow refuses it.
void ClipToMasks(const eng::GameObject* go, const eng::Camera* camera, float& x0, float& y0,
                 float& x1, float& y1) {
    for (const eng::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        if (!Live<eng::RectMask2D>(t->gameObject())) continue;
        const auto* rt = t->As<eng::RectTransform>();
        if (!rt) continue;
        eng::Vector3 c[4];
        rt->GetWorldCorners(c);
        float mx0, my0, mx1, my1;
        // A mask that cannot be projected is passed over and the box stays as it was, while the
        // masks further up still clip.
        if (!ScreenBox(c, 4, camera, mx0, my0, mx1, my1)) continue;
        x0 = std::max(x0, mx0);
        y0 = std::max(y0, my0);
        x1 = std::min(x1, mx1);
        y1 = std::min(y1, my1);
    }
}

// Gives the text of the first active label on or below the object. The pointer leads into the
// label itself, with no copy made, so it is good only while that label lives.
const std::string* LabelOf(const eng::GameObject* go) {
    const auto* text = go->GetComponentInChildren<eng::Text>(false);
    return text ? &text->text() : nullptr;
}

// Folds one 64-bit value into the running hash `h`. The bytes are taken by shifting, lowest first,
// so the result does not depend on the machine's byte order, but it does depend on the order of
// the calls.
uint64_t Mix(uint64_t h, uint64_t v) {
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (i * 8)) & 0xFFu;
        h *= 1099511628211ull;
    }
    return h;
}

// Writes `s` as a quoted JSON string. Bytes from 0x80 up are copied unchanged, so UTF-8 text stays
// UTF-8. The cast to unsigned matters for them: where char is signed they would be negative, pass
// the test against 0x20 and be escaped as control characters.
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += fmt::format("\\u{:04x}", c);
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string_view UiMapKindName(UiMapKind kind) {
    switch (kind) {
        case UiMapKind::Button:
            return "button";
        case UiMapKind::Row:
            return "row";
        case UiMapKind::Station:
            return "station";
        case UiMapKind::Crate:
            return "crate";
        case UiMapKind::Grave:
            return "grave";
        case UiMapKind::Chest:
            return "chest";
        case UiMapKind::Catcher:
            return "catcher";
    }
    return "button";
}

// The window is stored before the checks, so Fingerprint and ToJson report the new size even when
// the list stays empty. A pixel size of zero has to stop here because ToWindow divides by it.
void UiMap::Collect(const UiMapWindow& window) {
    window_ = window;
    items_.clear();
    if (!eng::Scene::Instance() || window.pixelWidth <= 0 || window.pixelHeight <= 0) return;
    CollectButtons();
    CollectRows();
    CollectWorld();
}

// A button that is shown but not interactable is still listed, with its flag false; only inactive
// or disabled ones are left out.
void UiMap::CollectButtons() {
    for (eng::Component* c : eng::Scene::Instance()->TrackedComponents<eng::Button>()) {
        const auto* button = static_cast<const eng::Button*>(c);
        if (!button->isActiveAndEnabled()) continue;
        const eng::GameObject* go = button->gameObject();
        UiMapKind kind = UiMapKind::Button;
        // The name alone does not make a catcher: its direct parent must also carry a BaseWindow.
        // A button of that name deeper in a window goes on to the chest test and otherwise stays a
        // plain button.
        if (go->name() == kCatcherName && go->transform()->parent() &&
            go->transform()->parent()->gameObject()->GetComponent<BaseWindow>()) {
            kind = UiMapKind::Catcher;
        } else if (OnSelfOrAbove<FlyRewardProxy>(go)) {
            kind = UiMapKind::Chest;
        }
        AddRect(go, kind, kind == UiMapKind::Catcher ? nullptr : LabelOf(go),
                button->IsInteractable());
    }
}

// The row is listed as a whole, besides its buy button, which CollectButtons finds by itself. One
// upgrade can therefore give two items, and the smaller rectangle lies where the tap has to land.
void UiMap::CollectRows() {
    for (eng::Component* c : eng::Scene::Instance()->TrackedComponents<UpgradeView>()) {
        const auto* row = static_cast<const UpgradeView*>(c);
        if (!row->isActiveAndEnabled()) continue;
        // A row takes taps through its buy button.
        const bool buys = row->btnUpgrade && row->btnUpgrade->isActiveAndEnabled() &&
                          row->btnUpgrade->IsInteractable();
        AddRect(row->gameObject(), UiMapKind::Row, row->txtTitle ? &row->txtTitle->text() : nullptr,
                buys);
    }
}

// World items need the main camera to be projected, so without one the map holds interface items
// only. The current world's own object is left out, even when its collider would otherwise
// qualify.
void UiMap::CollectWorld() {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    const eng::GameObject* ground = nullptr;
    if (WorldViewMgr::HasInstance()) {
        if (const WorldView* view = WorldViewMgr::Instance()->curWorldView) ground = view->ItemGO();
    }
    for (const eng::BoxCollider* box : eng::BoxCollider::all()) {
        const eng::GameObject* go = box->gameObject();
        if (go == ground || !go->activeInHierarchy()) continue;
        // The crate test comes first, so an object with both proxies is listed once, as a crate or
        // grave. A collider with neither is not a target and adds nothing.
        if (const auto* crate = Live<BoxOpenProxy>(go)) {
            // Pooled clones carry their template's name with "(Clone)" after it.
            const bool grave =
                std::string_view(go->name()).substr(0, kGraveName.size()) == kGraveName;
            const UiMapKind kind = grave ? UiMapKind::Grave : UiMapKind::Crate;
            AddBox(go, kind, crate->canClick, camera);
        } else if (const auto* tap = Live<CheckClickProxy>(go)) {
            // A station takes taps only while something is bound to its action; with none it is
            // listed as not interactable.
            AddBox(go, UiMapKind::Station, tap->action.count() > 0, camera);
        }
    }
}

// Each failed test drops the item, except a group that lets raycasts through: such an item is
// visible, so it stays in the list and only loses its interactable flag.
void UiMap::AddRect(const eng::GameObject* go, UiMapKind kind, const std::string* text,
                    bool interactable) {
    if (!go->activeInHierarchy()) return;
    const auto* rt = go->transform()->As<eng::RectTransform>();
    const eng::Canvas* canvas = CanvasOf(go);
    if (!rt || !canvas) return;
    // An object without any graphic passes; only one whose graphic is present but switched off is
    // dropped.
    if (const auto* g = go->GetComponent<eng::Graphic>(); g && !g->isActiveAndEnabled()) return;
    const GroupState groups = GroupsAbove(go);
    if (!groups.visible) return;
    const eng::Camera* camera = canvas->eventCamera();
    // ScreenBox reads a null camera as an overlay and takes world units for pixels. A canvas of
    // another mode that has no camera would be measured wrongly that way, so it is dropped.
    if (canvas->effectiveRenderMode() != eng::RenderMode::ScreenSpaceOverlay && !camera) return;
    eng::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    float x0, y0, x1, y1;
    if (!ScreenBox(corners, 4, camera, x0, y0, x1, y1)) return;
    ClipToMasks(go, camera, x0, y0, x1, y1);
    UiMapItem item;
    item.object = go;
    item.kind = kind;
    item.text = text;
    item.interactable = interactable && groups.blocks;
    if (ToWindow(x0, y0, x1, y1, item)) items_.push_back(item);
}

// Takes the bounds of all eight projected corners, so a turned box yields the upright rectangle
// around it, which can be larger than its outline. `go` must carry a BoxCollider; CollectWorld
// ensures this by starting from the colliders themselves.
void UiMap::AddBox(const eng::GameObject* go, UiMapKind kind, bool interactable,
                   const eng::Camera* camera) {
    const auto* box = go->GetComponent<eng::BoxCollider>();
    const eng::Transform* tr = go->transform();
    eng::Vector3 corners[8];
    const eng::Vector3 half = glm::abs(box->size) * 0.5f;
    // Bits 0, 1 and 2 of `i` choose the side on x, y and z: 5 gives (+1, -1, +1). Counting from 0
    // to 7 thus reaches each corner once.
    for (int i = 0; i < 8; ++i) {
        const eng::Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                (i & 4) ? 1.0f : -1.0f);
        corners[i] = tr->TransformPoint(box->center + sign * half);
    }
    float x0, y0, x1, y1;
    if (!ScreenBox(corners, 8, camera, x0, y0, x1, y1)) return;
    UiMapItem item;
    item.object = go;
    item.kind = kind;
    item.interactable = interactable;
    if (ToWindow(x0, y0, x1, y1, item)) items_.push_back(item);
}

// Clips in pixels, then scales and flips. In a 1000 by 500 window over 2000 by 1000 pixels both
// scales are 0.5, so a box with x 100 to 300 and y 900 to 1000 becomes x 50, y 0, width 100,
// height 50. When the result is false, `item` is untouched.
bool UiMap::ToWindow(float x0, float y0, float x1, float y1, UiMapItem& item) const {
    const auto pw = static_cast<float>(window_.pixelWidth);
    const auto ph = static_cast<float>(window_.pixelHeight);
    x0 = std::max(x0, 0.0f);
    y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, pw);
    y1 = std::min(y1, ph);
    const float sx = static_cast<float>(window_.width) / pw;
    const float sy = static_cast<float>(window_.height) / ph;
    // Window rows grow downwards from the top edge.
    const int left = static_cast<int>(std::lround(x0 * sx));
    const int right = static_cast<int>(std::lround(x1 * sx));
    const int top = static_cast<int>(std::lround((ph - y1) * sy));
    const int bottom = static_cast<int>(std::lround((ph - y0) * sy));
    // A box turned inside out by the clipping gives a negative size here, and one that rounds to
    // nothing gives zero; both are refused, so stored sizes are at least 1.
    if (right - left < 1 || bottom - top < 1) return false;
    item.x = left;
    item.y = top;
    // The size is the difference of the rounded edges, not a rounded width, so boxes that share an
    // edge in pixels still share it in window units.
    item.w = right - left;
    item.h = bottom - top;
    return true;
}

// Object addresses go into the hash, so values can be compared only within one run. The order of
// the items counts too: the same items listed differently give another value.
uint64_t UiMap::Fingerprint() const {
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, static_cast<uint64_t>(window_.width) << 32 | static_cast<uint32_t>(window_.height));
    for (const UiMapItem& item : items_) {
        h = Mix(h, reinterpret_cast<uintptr_t>(item.object));
        // The shift leaves the lowest bit free for the flag: a crate (3) gives 7 when it takes
        // taps and 6 when it does not.
        h = Mix(h, static_cast<uint64_t>(item.kind) << 1 | (item.interactable ? 1u : 0u));
        h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(item.x)) << 32 |
                       static_cast<uint32_t>(item.y));
        h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(item.w)) << 32 |
                       static_cast<uint32_t>(item.h));
        // Text bytes are at most 0xFF, so the end mark 0xFFFF below cannot be mistaken for one. A
        // null text and an empty one hash alike, just as ToJson writes both as an empty string.
        if (item.text) {
            for (const char ch : *item.text) h = Mix(h, static_cast<unsigned char>(ch));
        }
        h = Mix(h, 0xFFFFu);  // ends the text, so "ab"+"" and "a"+"b" differ
    }
    return h;
}

// Climbs from the object to the current world's object, a window or the root, whichever comes
// first, then writes the names from the top down. The stop is pushed before it is tested, so its
// own name opens the path.
std::string UiMap::PathOf(const eng::GameObject* object) {
    const eng::GameObject* world = nullptr;
    if (WorldViewMgr::HasInstance()) {
        if (const WorldView* view = WorldViewMgr::Instance()->curWorldView) world = view->ItemGO();
    }
    std::vector<const eng::GameObject*> chain;
    for (const eng::Transform* t = object->transform(); t; t = t->parent()) {
        const eng::GameObject* go = t->gameObject();
        chain.push_back(go);
        if (go == world || go->GetComponent<BaseWindow>()) break;
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
        // Shown siblings of one name (the list's cells, pooled clones) are told apart by
        // their place among the shown ones of that name: "cell", "cell[1]", "cell[2]".
        if (const eng::Transform* parent = (*it)->transform()->parent()) {
            // Only siblings before the object are counted, so the first of a name gets no number.
            // Hidden ones are skipped, which means a path can change when an earlier sibling is
            // shown or hidden.
            int same = 0;
            for (int i = 0; i < parent->childCount(); ++i) {
                const eng::Transform* sibling = parent->GetChild(i);
                if (sibling == (*it)->transform()) break;
                if (sibling->gameObject()->activeSelf() &&
                    sibling->gameObject()->name() == (*it)->name())
                    ++same;
            }
            if (same > 0) path += fmt::format("[{}]", same);
        }
    }
    return path;
}

// Each item writes the separator in front of itself, and the first one leaves out the comma, so no
// comma is left hanging at the end of the list.
std::string UiMap::ToJson(int64_t frame) const {
    std::string out = fmt::format("{{\"frame\": {}, \"window\": [{}, {}], \"items\": [", frame,
                                  window_.width, window_.height);
    bool first = true;
    for (const UiMapItem& item : items_) {
        out += first ? "\n  {\"path\": " : ",\n  {\"path\": ";
        first = false;
        AppendJsonString(out, PathOf(item.object));
        out += ", \"kind\": ";
        AppendJsonString(out, UiMapKindName(item.kind));
        out += ", \"text\": ";
        AppendJsonString(out, item.text ? std::string_view(*item.text) : std::string_view());
        out += fmt::format(", \"interactable\": {}, \"rect\": [{}, {}, {}, {}]}}",
                           item.interactable ? "true" : "false", item.x, item.y, item.w, item.h);
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}
