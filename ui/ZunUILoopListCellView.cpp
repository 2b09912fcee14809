/*
 * Lends a pooled row to a placeholder by reparenting and activating it, and releases it by
 * deactivation alone, creating and destroying nothing.
 */
#include "ui/ZunUILoopListCellView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/Util.h"

ZunUILoopListCellView::ZunUILoopListCellView(eng::Transform* _cell, bool setPos) : cell(_cell) {
    if (setPos && cell) {
        cell->SetLocalPosition(eng::Vector3(0.0f));
        cell->SetLocalScale(eng::Vector3(1.0f));
    }
}

void ZunUILoopListCellView::SetChild(eng::Transform* _child) {
    if (_child) {
        child = _child;
        // A released row keeps its old parent, so reuse by the same placeholder skips the
        // reparenting.
        if (child->parent() != cell) child->SetParent(cell);
        child->SetLocalPosition(eng::Vector3(0.0f));
        Util::SetExpandActive(child->gameObject(), true);
    }
    if (cell) Util::SetExpandActive(cell->gameObject(), true);
}

void ZunUILoopListCellView::ClearChild() {
    if (!child) return;
    Util::SetExpandActive(child->gameObject(), false);
    child = nullptr;
}

void ZunUILoopListCellView::Clear() {
    ClearChild();
    // ClearChild leaves the placeholder active, holding its height in the layout; only this step
    // deactivates it.
    if (cell) Util::SetExpandActive(cell->gameObject(), false);
}
