/*
 * Runs the badge's cycle with one tween handle and one timer: Show starts the growth, OnUpdate
 * waits and starts the shrink, and its completion hides the object.
 */
#include "ui/StepUpTipView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "framework/Util.h"

StepUpTipView::StepUpTipView(eng::GameObject* itemGO) : ItemGO(itemGO) {
    hideTime = 1;
    Util::SetExpandActive(ItemGO, false);
}

StepUpTipView::~StepUpTipView() {
    // The completions point at this object.
    tweener.Kill();
}

void StepUpTipView::Show() {
    if (!ItemGO) return;
    curTime = 0;
    // A shrink still under way must be stopped first, or its completion would hide the badge that
    // is being shown again.
    tweener.Kill();
    eng::Transform* tr = ItemGO->transform();
    tr->SetLocalScale(eng::Vector3(0.0f));
    Util::SetExpandActive(ItemGO, true);
    tweener = eng::Tweens().Scale(tr, 1.0f, kTweenTime).OnComplete({this, &StepUpTipView::GrownIn});
}

void StepUpTipView::OnUpdate() {
    // Time is not counted while a tween runs, so hideTime starts after the growth.
    if (!ItemGO || !ItemGO->activeSelf() || tweener.IsActive()) return;
    curTime += eng::Time::deltaTime();
    if (curTime < hideTime) return;
    curTime = 0;
    tweener = eng::Tweens()
                  .Scale(ItemGO->transform(), 0.0f, kTweenTime)
                  .OnComplete({this, &StepUpTipView::ShrunkAway});
}

void StepUpTipView::GrownIn() {
    tweener = {};
}

void StepUpTipView::ShrunkAway() {
    tweener = {};
    Util::SetExpandActive(ItemGO, false);
}
