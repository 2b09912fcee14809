/*
 * Lends one mask object to a window and takes it back, changing State together with the object's
 * visibility.
 */
#include "ui/MaskItemView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

MaskItemView::MaskItemView(eng::GameObject* itemGO) : itemGO_(itemGO) {}

void MaskItemView::SetData(eng::Transform* winTR) {
    eng::GameObject* go = itemGO_.Get();
    // With no mask object or no window nothing is changed, and State keeps its value.
    if (!go || !winTR) return;
    go->SetLayer(winTR->gameObject()->layer());
    go->SetName("Mask");
    eng::Transform* tr = go->transform();
    tr->SetParent(winTR->parent(), false);
    const int i = winTR->GetSiblingIndex();
    tr->SetSiblingIndex(i);
    winTR->SetSiblingIndex(i + 1);
    State = UIMaskState::Use;
    go->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    // State is already free by now, even when the object no longer exists.
    if (eng::GameObject* go = itemGO_.Get()) go->SetActive(false);
}
