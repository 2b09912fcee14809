/*
 * Runs a crate from Init through one tap to its return. Init arms it with two callbacks, and the
 * tap detector calls ClickCallback, which runs the owner's reaction, plays the smoke and ends in
 * Recycle.
 */
#include "scene/BoxOpenProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "framework/ObjectPool.h"
#include "framework/Util.h"
#include "scene/CheckClickProxy.h"

namespace {
constexpr float kPopTime = 0.25f;
constexpr float kSmokeTime = 1.0f;
constexpr float kSmokeScale = 0.8f;
}  // namespace

void BoxOpenProxy::Init(const Action& _clickAction, const Action& _recycleAction) {
    clickAction = _clickAction;
    recycleAction = _recycleAction;
    // The detector is added once and kept for later Inits; it calls ClickCallback, which reads
    // whichever callbacks are current.
    if (!CheckClick) {
        CheckClick = Util::AddMissingComponent<CheckClickProxy>(gameObject());
        CheckClick->SetData(Action(this, &BoxOpenProxy::ClickCallback), CheckClickType::UpAsButton);
    }
    canClick = true;
}

void BoxOpenProxy::Show(bool show, const Action& action) {
    // Otherwise a pop still running would go on changing the same scale as the new one.
    tweener.Kill();
    eng::Transform* tr = transform();
    tr->SetLocalScale(eng::Vector3(show ? 0.0f : 1.0f));
    tweener = eng::Tweens().Scale(tr, show ? 1.0f : 0.0f, kPopTime);
    if (action.bound()) tweener.OnComplete(action);
}

void BoxOpenProxy::ClickCallback() {
    if (!canClick) return;
    // Cleared before the owner's reaction, so a tap arriving from inside it is ignored.
    canClick = false;
    // Read before the owner's reaction, which may move or re-parent the crate.
    const eng::Vector3 pos = transform()->position();
    clickAction();
    ObjectPool::Instance().PlayFx("RoundSmoke", kSmokeTime, pos, eng::Vector3(kSmokeScale));
    Recycle();
}

void BoxOpenProxy::Recycle() {
    // Forgotten before the call, so an owner that recycles again from inside does nothing.
    Action recycle = recycleAction;
    clickAction = {};
    recycleAction = {};
    recycle();
}
