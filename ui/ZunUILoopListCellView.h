#pragma once
// One placeholder of the recycling list: a light object laid out by the list's content like a
// row, holding the full row object only while it is near the visible area.
namespace eng {
class Transform;
}

class ZunUILoopListCellView {
public:
    // Keeps `_cell`; with `setPos` its local position becomes 0 and its local scale 1.
    explicit ZunUILoopListCellView(eng::Transform* _cell, bool setPos = true);

    // Attaches `_child` (when given) at the placeholder's origin and shows it; the
    // placeholder is shown in every case.
    void SetChild(eng::Transform* _child);
    // Hides the attached row object and lets it go; it stays where it is, free for others.
    void ClearChild();
    // ClearChild, then hides the placeholder.
    void Clear();

    eng::Transform* cell = nullptr;
    eng::Transform* child = nullptr;
};
