#pragma once
// A vertical scrolling list that keeps one light placeholder ("cell") per item but full row
// objects only for the placeholders near the visible area. The placeholders are laid out by
// the scroll content's vertical layout like ordinary rows, so the content has its full height
// and the scroll bar behaves normally. Whenever the list scrolls, each placeholder inside the
// visible band (widened by hideOffset above and below) gets a pooled row object and every one
// outside gives its row back. The owner fills a row through a callback with the row object and
// the item index. Behaviour on the scroll view's object; `prefab` is the row template, a
// hidden child of the scroll content.
//
// Scrolling costs one range test per item and allocates nothing once the pool holds enough
// rows; the fill callback runs only when a row changes hands or the owner asks for a refresh.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "ui/ZunUILoopListCellView.h"

namespace eng {
class ScrollRect;
class Transform;
}  // namespace eng

class ZunUILoopList : public eng::Behaviour {
    ENG_OBJECT(ZunUILoopList, eng::Behaviour)
public:
    using UpdateAction = eng::Delegate<void(eng::Transform*, int)>;

    eng::ScrollRect* scrollRect = nullptr;
    eng::Vector2 srSize{0.0f};
    float hideOffset = 50;
    UpdateAction updateAction;
    eng::Ref<eng::Transform> prefab;
    std::vector<eng::Transform*> prefabList;
    int showCount = 0;
    std::vector<std::unique_ptr<ZunUILoopListCellView>> cellList;

    // Takes the scroll view on this object and its rectangle's size.
    void Init();
    // Sets the number of items; with `initCell` adds the placeholders that are missing.
    // Placeholders are never removed.
    void ShowList(int _count, bool initCell = true);
    // Follows scrolling and fills rows through `_updateAction` / stops both.
    void InitMsg(const UpdateAction& _updateAction);
    void ClearMsg();
    // Re-evaluates every placeholder: rows for those in range (refilled when `refreshData`),
    // none for the others; placeholders beyond the item count are hidden.
    void RefreshList(bool refreshData = true);
    // The scroll view's listener.
    void ScrollRectDrag(eng::Vector2 pos);
    // Whether the placeholder lies inside the visible band widened by hideOffset.
    bool InRange(const ZunUILoopListCellView& cell) const;
    // A new placeholder after the others, sized like the row template.
    eng::Transform* AddCell(eng::Transform* _prefab);
    // Gives the placeholder a row when it has none (filling it), or refills its row.
    void SetCell(ZunUILoopListCellView& cell, bool refreshData = true);
    // Wraps an existing transform as a placeholder without moving it.
    void SetCell(eng::Transform* tr);
    // Does nothing.
    void Clear() {}

    static void Reflect(eng::TypeBuilder<ZunUILoopList>& t);

private:
    void SetCellAt(int index, bool refreshData);
    eng::Transform* FreeRow();

    bool listening_ = false;
};
