/*
 * Runs an area's setup and teardown in fixed order through its virtual steps.
 */
#include "scene/BaseAreaView.h"

#include "framework/Util.h"

void BaseAreaView::SetData() {
    Refresh(true);
    InitMsg();
    Util::SetExpandActive(ItemGO, true);
}

void BaseAreaView::ClearData() {
    ClearMsg();
    Util::SetExpandActive(ItemGO, false);
}
