/*
 * Shows or hides one star and tints its image, comparing each requested colour with the last one
 * known.
 */
#include "ui/StepStarView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"

StepStarView::StepStarView(eng::GameObject* itemGO) : ItemGO(itemGO) {
    imgStar = itemGO ? itemGO->GetComponent<eng::Image>() : nullptr;
    // Starting from the image's own colour lets even the first Show skip a write that would change
    // nothing.
    if (imgStar) curColor = imgStar->color();
}

void StepStarView::SetData() {
    Util::SetExpandActive(ItemGO, true);
}

void StepStarView::ClearData() {
    Util::SetExpandActive(ItemGO, false);
}

void StepStarView::Show(bool show) {
    // Parsed once and shared by all stars.
    static const eng::Color lit = ToolMgr::HexToColor(kLitColor);
    static const eng::Color unlit = ToolMgr::HexToColor(kUnlitColor);
    const eng::Color& color = show ? lit : unlit;
    if (!imgStar || color == curColor) return;
    imgStar->SetColor(color);
    curColor = color;
}
