/*
 * Shows a long list with few row objects: each item has an empty placeholder in the content, and a
 * row is lent to those placeholders near the visible area. Init reads the view, InitMsg sets the
 * fill callback and listens for scrolling, ShowList sets the item count and adds placeholders, and
 * RefreshList then hands rows out or takes them back. Scrolling runs RefreshList again without
 * refilling rows that stay in place.
 */
#include "ui/ZunUILoopList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void ZunUILoopList::Reflect(eng::TypeBuilder<ZunUILoopList>& t) {
    t.Field("prefab", &ZunUILoopList::prefab).Field("hideOffset", &ZunUILoopList::hideOffset);
}

void ZunUILoopList::Init() {
    scrollRect = gameObject()->GetComponent<eng::ScrollRect>();
    // The size is read once here, and InRange measures against this stored value until Init runs
    // again.
    if (auto* rt = transform()->As<eng::RectTransform>()) srSize = rt->sizeDelta();
}

// Rows are not touched here, so RefreshList must follow. Placeholders are never removed: going
// from 10 items to 4 keeps all 10, and RefreshList clears the last 6.
void ZunUILoopList::ShowList(int _count, bool initCell) {
    showCount = _count < 0 ? 0 : _count;
    if (!initCell) return;
    bool added = false;
    for (int i = static_cast<int>(cellList.size()); i < showCount; ++i) {
        if (!AddCell(prefab.Get())) break;
        added = true;
    }
    // New placeholders get their places from the content's layout before any range test.
    if (added) eng::Canvas::ForceUpdateCanvases();
}

eng::Transform* ZunUILoopList::AddCell(eng::Transform* _prefab) {
    eng::Scene* scene = eng::Scene::Instance();
    if (!_prefab || !_prefab->parent() || !scene) return nullptr;
    auto rect = std::make_unique<eng::RectTransform>();
    eng::RectTransform* cellRt = rect.get();
    eng::GameObject* go = scene->CreateGameObject("cell", std::move(rect), _prefab->parent());
    if (!go) return nullptr;
    go->SetLayer(_prefab->gameObject()->layer());
    if (auto* prt = _prefab->As<eng::RectTransform>()) cellRt->SetSizeDelta(prt->sizeDelta());
    cellList.push_back(std::make_unique<ZunUILoopListCellView>(go->transform(), true));
    return go->transform();
}

void ZunUILoopList::SetCell(eng::Transform* tr) {
    if (tr) cellList.push_back(std::make_unique<ZunUILoopListCellView>(tr, false));
}

void ZunUILoopList::InitMsg(const UpdateAction& _updateAction) {
    // The flag keeps a repeated call from adding a second listener, while the callback below is
    // replaced each time.
    if (scrollRect && !listening_) {
        scrollRect->onValueChanged.Add(this, &ZunUILoopList::ScrollRectDrag);
        listening_ = true;
    }
    updateAction = _updateAction;
}

void ZunUILoopList::ClearMsg() {
    if (scrollRect && listening_)
        scrollRect->onValueChanged.Remove(this, &ZunUILoopList::ScrollRectDrag);
    listening_ = false;
    updateAction = {};
}

void ZunUILoopList::ScrollRectDrag(eng::Vector2) {
    RefreshList(false);
}

void ZunUILoopList::RefreshList(bool refreshData) {
    const int cells = static_cast<int>(cellList.size());
    // A hidden list has no valid layout (its new placeholders all sit at the content's top):
    // only the rows it holds are refilled; which placeholders get rows waits until it shows.
    const bool laidOut = gameObject()->activeInHierarchy();
    // Both limits are needed, since showCount can exceed the placeholders when initCell was false
    // or AddCell failed.
    for (int i = 0; i < showCount && i < cells; ++i) {
        if (!laidOut) {
            if (refreshData && cellList[i]->child && updateAction)
                updateAction(cellList[i]->child, i);
            continue;
        }
        if (InRange(*cellList[i])) {
            SetCellAt(i, refreshData);
        } else {
            cellList[i]->ClearChild();
        }
    }
    for (int i = showCount; i < cells; ++i) cellList[i]->Clear();
}

bool ZunUILoopList::InRange(const ZunUILoopListCellView& cell) const {
    if (!cell.cell) return false;
    const eng::Vector3 p = transform()->InverseTransformPoint(cell.cell->position());
    const float h = srSize.y;
    // Distance of the placeholder below the view's top edge (the view's pivot is its centre).
    const float d = h - (p.y + h * 0.5f);
    // The range reaches hideOffset beyond both edges. With h 600 and hideOffset 100, p.y -250
    // gives d 550, which is inside; d must lie strictly between -100 and 700.
    return d + hideOffset > 0 && d - hideOffset < h;
}

void ZunUILoopList::SetCell(ZunUILoopListCellView& cell, bool refreshData) {
    for (int i = 0; i < static_cast<int>(cellList.size()); ++i) {
        if (cellList[i].get() == &cell) {
            SetCellAt(i, refreshData);
            return;
        }
    }
}

// A row counts as free when its own active flag is off, so code outside the list must not toggle
// that flag on pooled rows.
eng::Transform* ZunUILoopList::FreeRow() {
    for (eng::Transform* row : prefabList) {
        if (!row->gameObject()->activeSelf()) return row;
    }
    return nullptr;
}

void ZunUILoopList::SetCellAt(int index, bool refreshData) {
    ZunUILoopListCellView& cell = *cellList[index];
    if (!cell.child) {
        eng::Transform* row = FreeRow();
        if (!row) {
            eng::Scene* scene = eng::Scene::Instance();
            eng::GameObject* clone =
                scene && prefab ? scene->Instantiate(prefab->gameObject(), cell.cell) : nullptr;
            // The placeholder stays without a child, so the next refresh that finds it in range
            // tries again.
            if (!clone) return;
            row = clone->transform();
            prefabList.push_back(row);
        }
        cell.SetChild(row);
        // A newly lent row is filled even when refreshData is false, because a reused one may
        // still show another item.
        if (updateAction) updateAction(row, index);
    } else if (refreshData) {
        if (updateAction) updateAction(cell.child, index);
    }
}
