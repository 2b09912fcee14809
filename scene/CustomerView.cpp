#include "scene/CustomerView.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "framework/CoDelegator.h"
#include "framework/ObjectPool.h"
#include "framework/Util.h"
#include "scene/ChildPath.h"
#include "scene/CustomerAreaView.h"
#include "scene/CustomerPoint.h"

namespace {
constexpr const char* kOwner = "CustomerView";
// Orders hold one product; a little room keeps a second kind from allocating.
constexpr size_t kOrderSlots = 4;
}  // namespace

void CustomerView::Reflect(eng::TypeBuilder<CustomerView>& t) {
    t.Field("itemList", &CustomerView::itemList).Field("animEye", &CustomerView::animEye);
}

void CustomerView::Init(CustomerAreaView* _areaView) {
    areaView = _areaView;
    if (!found_) {
        found_ = true;
        eng::Transform* tr = transform();
        uiGo = FindChildObjectLogged(tr, "customer/UI", kOwner);
        if (uiGo) {
            defaultUIPos = uiGo->transform()->localPosition();
            imgOrder = Util::GetChildControl<eng::Image>(uiGo->transform(), "tip/icon");
        }
        m_anim = Util::GetChildControl<eng::Animator>(tr, "customer/player");
        if (m_anim) m_anim->SetSpeed(animSpeed);
        orderDic.reserve(kOrderSlots);
        waitAddDic.reserve(kOrderSlots);
    }
    Util::SetExpandActive(uiGo, false);
    ShowItem(0);
}

void CustomerView::Refresh() {
    speedMul = areaView ? areaView->speedMul : 1.0f;
    if (m_anim) m_anim->SetSpeed(speedMul * animSpeed);
    if (tweener) tweener.SetTimeScale(speedMul);
}

void CustomerView::Recycle() {
    if (coDelayLoadItem.valid()) CoDelegator::StopCoroutineEx(coDelayLoadItem);
    coDelayLoadItem = {};
    tweener.Kill();
    tweener = {};
    orderDic.clear();
    waitAddDic.clear();
    ChangeState(CustomerState::Idle);
    ObjectPool::Instance().Recycle(gameObject(), false);
}

void CustomerView::Born(CustomerPoint* point) {
    // TODO(4.4 Born): productID = areaView GetProductID(count), orderDic gets it; targetPoint
    // = point, point Use(); rotation facing (0, 0, -1); ChangeState(Walk); Move along
    // areaView GetPath(point worldPos, false, dis) with OnArrived.
    (void)point;
}

void CustomerView::Leave() {
    // TODO(4.4 Leave): ChangeState(Leave); Move along GetPath(position, true, dis) with OnLeft.
}

void CustomerView::Move(std::span<const eng::Vector3> path, float dis, const Action& action) {
    // TODO(4.4 Move): Tweens().Path(transform, path, dis / moveSpeed / speedMul, Linear) with
    // linear ease, held in tweener; on completion tweener = none, then `action`. The path
    // tween starts where the object is (path[0] is the current position).
    (void)path;
    (void)dis;
    (void)action;
}

void CustomerView::ChangeState(CustomerState _state) {
    // TODO(4.4 ChangeState): same state: nothing; RefreshEye() before the change; store;
    // Idle: "Walk" false; Walk, Leave: "Walk" true; Wait: "Walk" false and Send CustomerWait.
    state = _state;
}

void CustomerView::RefreshEye() {
    // TODO(4.4 ChangeState step 2): animEye Rebind(), "idleNum" = ToolMgr RangeWithMax(2, 7).
}

void CustomerView::TalkOrder(bool show) {
    // TODO(4.4 TalkOrder): m_anim "Talking" = show.
    (void)show;
}

void CustomerView::OpenOrder() {
    // TODO(4.4 Order bubble): imgOrder sprite = IconStr of the line of the first product of
    // orderDic (ProductionMgr current group), atlas "UI"; ShowOrder(true, zero, true, true).
}

int CustomerView::GetCanAddProdut(int& count) const {
    // TODO(4.4 GetCanAddProdut): first product of orderDic whose ordered - waitAddDic value
    // is not 0, with that difference in count; 0 when none.
    count = 0;
    return 0;
}

void CustomerView::WaitAddOrder(int productID, int count) {
    // TODO(4.4 WaitAddOrder): waitAddDic[productID] += count (entry added at 0).
    (void)productID;
    (void)count;
}

void CustomerView::AddOrder(int productID, int count) {
    // TODO(4.4 Hand-over, AddOrder): lower waitAddDic and orderDic; while any order value > 0
    // stop; else ShowOrder(false, zero, true, false), waitAddDic emptied, targetPoint Reset(),
    // areaView CustomerLeave(this), Send CustomerComplete [this], coDelayLoadItem =
    // CoDelegator::Coroutine(DelayLoadItem(productID)).
    (void)productID;
    (void)count;
}

void CustomerView::ShowOrder(bool show, const eng::Vector3& offset, bool isOrder, bool anim) {
    // TODO(4.4 ShowOrder): kill tweenerUI; bubble visibility = isOrder, local position =
    // defaultUIPos + offset, facing the camera; no anim: scale 1, visibility = show; anim
    // show: scale 0, shown, 1.1 in 0.25 s then 1 in 0.1 s (linear); anim hide: scale 1, to 0
    // in 0.25 s (linear), then hidden.
    (void)show;
    (void)offset;
    (void)isOrder;
    (void)anim;
}

void CustomerView::ShowItem(int productID, float time) {
    // TODO(4.4 ShowItem): item k active exactly when (productID <= n and k + 1 == productID)
    // or (productID > n and k + 1 == n); with time > 0 a newly active item pops from scale 0
    // back to its scale in `time` s (linear).
    (void)productID;
    (void)time;
}

eng::Routine CustomerView::DelayLoadItem(int productID) {
    // TODO(4.4 Leaving routine): "Carry" true; ShowItem(productID, 0.25); wait 0.25 s;
    // Leave(); wait 2 s; bubble shown: ShowOrder(false, zero, false, true); then
    // coDelayLoadItem = none.
    (void)productID;
    co_return;
}

void CustomerView::Update() {
    // TODO(4.4 Per-frame update): Walk and Leave only: with a running walk, turn towards
    // tweener.PathPoint(ElapsedFraction() + 0.01) with factor dt x rotationSpeed x speedMul;
    // the shown bubble faces the camera.
}

void CustomerView::OnArrived() {
    // TODO(4.4 Born step 4): ChangeState(Wait).
}

void CustomerView::OnLeft() {
    // TODO(4.4 Leave): ChangeState(Idle), then areaView CustomerLeaveComplete(this).
}
