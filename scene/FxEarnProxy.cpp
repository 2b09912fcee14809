/*
 * Shows an income label for a fixed time and then hands the object back. Init must come before
 * Use, which fills the label and clears canUse; that flag lets Update count down, and its end sets
 * it again.
 */
#include "scene/FxEarnProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AcNumMgr.h"
#include "framework/ObjectPool.h"
#include "framework/Util.h"

void FxEarnProxy::Init(const RecycleAction& _action) {
    action = _action;
    if (found_) return;
    found_ = true;
    txtEarn = Util::GetChildControl<eng::Text>(transform(), "Canvas/Root/Text");
    imgIcon = Util::GetChildControl<eng::Image>(transform(), "Canvas/Root/Text/Image");
}

void FxEarnProxy::Use(double gain, std::string_view iconStr, float mul) {
    const double shown = static_cast<double>(mul) * gain;
    if (lastShow != shown) {
        lastShow = shown;
        text_.clear();
        AcNumMgr::AppendACNumToRound(text_, gain, 3);
        if (mul > 1) {
            text_ += "<size=40>x";
            // A mul of 2.5 is written as x2, though the change check above uses the full product.
            text_ += std::to_string(static_cast<int>(mul));
            text_ += "</size>";
        }
        if (txtEarn) txtEarn->SetText(text_);
    }
    canUse = false;
    curTime = 0;
    if (imgIcon) {
        const eng::Sprite* sprite = imgIcon->sprite();
        if (!sprite || sprite->name.find(iconStr) == std::string::npos) {
            Util::SetSprite(imgIcon, iconStr, "UI");
        }
    }
    Util::SetExpandActive(gameObject(), true);
}

void FxEarnProxy::Recycle() {
    ObjectPool::Instance().Recycle(gameObject(), true);
}

void FxEarnProxy::Update() {
    if (canUse) return;
    curTime += eng::Time::deltaTime();
    if (curTime < waitTime) return;
    curTime = 0;
    // The flag and timer are reset before the callback, so an owner that calls Use() from inside
    // it starts a fresh countdown.
    canUse = true;
    Recycle();
    action(this);
}
