/*
 * Keeps a countdown row for each timed boost, cloned when first asked for. Both the first pass in
 * InitCtrl and the state message go through GetView and then the row's Refresh, which shows or
 * hides it, while Update hands the frame time to the rows made so far. InitCtrl has to run first,
 * since GetView can clone nothing until the template is found.
 */
#include "ui/ADRewardTimePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"

void ADRewardTimePanel::InitCtrl() {
    viewPrefab = transform()->Find("timeView");
    if (viewPrefab) Util::SetExpandActive(viewPrefab->gameObject(), false);
    viewDic_.reserve(2);
    for (ADRewardType type : {ADRewardType::IncomeBoost, ADRewardType::SpeedBoost}) {
        if (!ADRewardMgr::Instance().GetInfo(type)) continue;
        if (ADRewardTimeView* view = GetView(type)) view->Refresh();
    }
}

void ADRewardTimePanel::InitMsg() {
    Send::RegisterMsg(SendType::ADRewardStateChange,
                      BroadcastCallBack::From<&ADRewardTimePanel::ADRewardStateChange>(this));
}

void ADRewardTimePanel::ClearMsg() {
    Send::UnregisterMsg(SendType::ADRewardStateChange,
                        BroadcastCallBack(this, &ADRewardTimePanel::ADRewardStateChange));
}

void ADRewardTimePanel::ADRewardStateChange(std::span<const eng::Value> objs) {
    ADRewardType type;
    if (objs.empty() || !objs[0].TryGet(type)) return;
    // Without this filter GetView would clone a row for whatever type arrives, such as FreeCoin.
    if (type != ADRewardType::IncomeBoost && type != ADRewardType::SpeedBoost) return;
    if (ADRewardTimeView* view = GetView(type)) view->Refresh();
}

// The returned pointer stays good when viewDic_ grows, because each view is a separate heap object
// owned by its entry.
ADRewardTimeView* ADRewardTimePanel::GetView(ADRewardType type) {
    for (Entry& e : viewDic_)
        if (e.type == type) return e.view.get();
    eng::Scene* scene = gameObject()->scene();
    if (!viewPrefab || !scene) return nullptr;
    eng::GameObject* row = scene->Instantiate(viewPrefab->gameObject(), viewPrefab->parent());
    if (!row) return nullptr;
    viewDic_.push_back({type, std::make_unique<ADRewardTimeView>(type, row)});
    return viewDic_.back().view.get();
}

void ADRewardTimePanel::Update() {
    const float dt = eng::Time::deltaTime();
    for (Entry& e : viewDic_) e.view->m_Update(dt);
}
