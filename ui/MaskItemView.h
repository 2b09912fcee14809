#pragma once
// One dimming mask, lent by WindowMgr to an open window that asks for one. SetData puts the
// mask directly behind the window (same canvas, one child index below it) and shows it;
// ClearData frees and hides it. Masks are never destroyed: a freed mask stays under the
// canvas where it was last used until it is lent again.
#include "engine/core/Ref.h"
#include "ui/UIMaskState.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class MaskItemView {
public:
    explicit MaskItemView(eng::GameObject* itemGO);

    eng::GameObject* ItemGO() const { return itemGO_.Get(); }
    UIMaskState State = UIMaskState::None;

    // Lends the mask to the window `winTR`: behind it, in its layer, shown.
    void SetData(eng::Transform* winTR);
    // Frees and hides the mask.
    void ClearData();

private:
    eng::Ref<eng::GameObject> itemGO_;
};
