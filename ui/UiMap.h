#pragma once
// The map of what a player can tap right now: every shown button, upgrade-list row, station,
// crate, worker grave, the bonus chest and the empty-area catcher behind a window, each with
// its object path, kind, text, whether it takes taps and its rectangle in window coordinates
// (the units and the top-left origin a window system reports clicks in). Interface items are
// measured from their laid-out rectangles through their canvas's camera, world items from
// their tap boxes projected through the world camera. Only what is drawn counts: active
// objects, enabled canvases and colliders, groups that are not fully transparent, the part
// left inside the scroll masks and the screen.
//
// Collect() keeps plain pointers and numbers in a reused list and allocates nothing once the
// list has grown to the screen's size; Fingerprint() says whether anything shown changed;
// only ToJson() builds strings (paths and escaped texts).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

enum class UiMapKind : uint8_t { Button, Row, Station, Crate, Grave, Chest, Catcher };

// The name of a kind as the map writes it ("button", "row", ...).
std::string_view UiMapKindName(UiMapKind kind);

struct UiMapItem {
    const eng::GameObject* object = nullptr;
    UiMapKind kind = UiMapKind::Button;
    const std::string* text = nullptr;  // the shown label, or null
    bool interactable = false;
    int x = 0, y = 0, w = 0, h = 0;  // window units, origin top left
};

// How the engine's screen (pixels, origin lower left) lies in the window the clicks come
// from: on a high-density display the window has fewer points than the framebuffer pixels.
struct UiMapWindow {
    int width = 0;  // window size in click units
    int height = 0;
    int pixelWidth = 0;  // the framebuffer the engine's screen points address
    int pixelHeight = 0;
};

class UiMap {
public:
    // Lists what the current scene shows in `window`; empty lists without a scene. The items
    // point at live objects: read them before anything is destroyed.
    void Collect(const UiMapWindow& window);
    const std::vector<UiMapItem>& items() const { return items_; }
    const UiMapWindow& window() const { return window_; }

    // A hash of the window size and of every item's object, kind, text, state and rectangle.
    uint64_t Fingerprint() const;
    // {"frame": N, "window": [W, H], "items": [{"path", "kind", "text", "interactable",
    // "rect": [x, y, w, h]}, ...]} of the last Collect().
    std::string ToJson(int64_t frame) const;

    // The object path from its window ("Win_MainWindow/Root/Bottom/btnUpgrade"), from its
    // world's object, or else from its scene root. A name that an earlier shown sibling
    // shares gets its place among the shown ones: "List/cell[2]/bgList(Clone)".
    static std::string PathOf(const eng::GameObject* object);

private:
    void CollectButtons();
    void CollectRows();
    void CollectWorld();
    // Adds an interface item for the rectangle of `object` unless it is hidden or off screen.
    void AddRect(const eng::GameObject* object, UiMapKind kind, const std::string* text,
                 bool interactable);
    // Adds the screen box of a collider seen by `camera`.
    void AddBox(const eng::GameObject* object, UiMapKind kind, bool interactable,
                const eng::Camera* camera);
    // Screen pixels (lower left) to window units (top left), clipped to the window; false
    // when nothing of the box is left.
    bool ToWindow(float x0, float y0, float x1, float y1, UiMapItem& item) const;

    UiMapWindow window_;
    std::vector<UiMapItem> items_;
};
