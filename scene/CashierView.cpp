#include "scene/CashierView.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ObjectPool.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "scene/AnimEvent.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CashierAreaView.h"
#include "scene/ChildPath.h"
#include "scene/CustomerView.h"
#include "scene/ProductionPoint.h"

namespace {
constexpr const char* kOwner = "CashierView";
constexpr float kWalkSpeedPerFactor = 1.25f;
constexpr float kTurnRatePerFactor = 8.0f;

void Hide(eng::Transform* tr) {
    if (tr) Util::SetExpandActive(tr->gameObject(), false);
}
}  // namespace

void CashierView::Reflect(eng::TypeBuilder<CashierView>& t) {
    t.Field("itemsParent", &CashierView::itemsParent)
        .Field("seasoningTr", &CashierView::seasoningTr)
        .Field("animEye", &CashierView::animEye);
}

void CashierView::Init(CashierAreaView* _areaView, bool isNew) {
    areaView = _areaView;
    eng::Transform* tr = transform();
    spawnPos = tr->position();
    if (!found_) {
        found_ = true;
        if (eng::Transform* player = FindChildLogged(tr, "waiter/player", kOwner)) {
            m_anim = player->gameObject()->GetComponent<eng::Animator>();
            animEvent = player->gameObject()->GetComponent<::AnimEvent>();
        }
        if (animEvent) animEvent->action.Add(this, &CashierView::AnimEvent);
        animCutTime = ToolMgr::GetAnimatorClipTime(m_anim, "cut") / animSpeed;
        if (m_anim) m_anim->SetSpeed(animSpeed);
        if (eng::Transform* bar = FindChildLogged(tr, "waiter/Progress bar", kOwner)) {
            uiGo = bar->gameObject();
            percentTr = FindChildLogged(bar, "fillbg", kOwner);
            imgPercentFill = Util::GetChildControl<eng::Image>(bar, "fillbg/fill");
            txtGain = Util::GetChildControl<eng::Text>(bar, "txtGain");
        }
        if (itemsParent) {
            knifeTr = FindChildLogged(itemsParent, "Knife", kOwner);
            steakBoxTr = FindChildLogged(itemsParent, "SteakBox", kOwner);
            itemList.reserve(itemsParent->childCount());
            for (int i = 0; i < itemsParent->childCount(); ++i) {
                eng::Transform* item = itemsParent->GetChild(i);
                if (item != knifeTr && item != steakBoxTr) itemList.push_back(item);
            }
        }
        psSleep = Util::GetChildControl<eng::ParticleSystem>(tr, "waiter/sleep");
        m_agent = gameObject()->GetComponent<eng::NavMeshAgent>();
    }
    curTime = 0;
    curWorkTime = 0;
    Util::SetExpandActive(uiGo, false);
    if (txtGain) Util::SetExpandActive(txtGain->gameObject(), false);
    Hide(knifeTr);
    Hide(steakBoxTr);
    Hide(seasoningTr);
    if (psSleep) Util::SetExpandActive(psSleep->gameObject(), false);
    curProductID = 0;
    ShowItems(true, false);
    // Set directly: the entry actions of Idle would start the idle decision.
    state = CashierState::Idle;
    speedMul = areaView ? areaView->speedMul : 1.0f;
    ChangeState(isNew ? CashierState::InGrave : CashierState::Born);
}

void CashierView::Refresh() {
    speedMul = areaView ? areaView->speedMul : 1.0f;
    if (m_anim) m_anim->SetSpeed(speedMul * animSpeed);
    if (tweener) tweener.SetTimeScale(speedMul);
    const UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup();
    const float v =
        (upgrades ? upgrades->GetUpgradeProfit(UpgradeType::CashierSpeed) : 1.0f) * speedMul;
    if (m_anim) m_anim->SetFloat("WalkSpeed", v);
    moveSpeed = v * kWalkSpeedPerFactor;
    if (m_agent) m_agent->speed = moveSpeed;
    rotationSpeed = v * kTurnRatePerFactor;
}

void CashierView::Recycle() {
    tweener.Kill();
    tweener = {};
    targetCustomer = nullptr;
    productionPoint = nullptr;
    // A walk of the old world must not call back into the next one.
    walkCompleteAction = {};
    if (m_agent) m_agent->ResetPath();
    state = CashierState::Idle;
    if (BoxOpenProxy* box = boxOpen.Get()) box->Recycle();
    ObjectPool::Instance().Recycle(gameObject(), false);
}

bool CashierView::CanUse() const {
    return state != CashierState::InGrave && state != CashierState::Born && !targetCustomer.Get();
}

void CashierView::ToCustomer(CustomerView* customer) {
    // TODO(4.6 ToCustomer): targetCustomer = customer; stand point = customer position +
    // (0, 0, -1.5); facingAngle_ = SignedAngle((0,0,1), C - stand, up); Move(stand,
    // OnReachCustomer).
    (void)customer;
}

void CashierView::ToProduction(CustomerView* customer, ProductionPoint* point) {
    // TODO(4.6 ToProduction): targetCustomer, productionPoint; B = station position (nothing in
    // hand) or table point object position; stand = (B.x + dx, B.y, B.z + dz) with dx random
    // -0.5..0.5, dz 1.0 (station) or dx 0, dz 0.75 (table); facingAngle_ towards B;
    // Move(stand, OnReachProduction).
    (void)customer;
    (void)point;
}

void CashierView::ChangeState(CashierState _state, bool hidePercent) {
    // TODO(4.6 ChangeState): same state: nothing; store; RefreshEye(); the bar faces the camera,
    // fill 0, shown exactly when (Wait and not hidePercent) or Work; sleep particles exactly in
    // Sleep; entry actions: InGrave ("Box_Cashier" crate from the pool, BoxOpenProxy, at the
    // worker, Init(BoxOpenClick, RecycleBoxOpen), Show(true); worker hidden), Born (scale 0 ->
    // 1 in 0.25 s), Idle (curTime 0, "Walk" false, IdleDecision()), Walk ("Walk" true), Wait
    // and Work (curTime 0, curWorkTime 0, "Walk" false), Sleep (eyes reset, "idleNum" 12).
    (void)hidePercent;
    state = _state;
}

void CashierView::Move(const eng::Vector3& targetPos, const Action& action) {
    // TODO(4.6 Move): NavMesh::SamplePosition(targetPos, 1.0) replaces the target when found;
    // walkTargetPos; ChangeState(Walk); m_agent SetDestination; walkCompleteAction = action.
    (void)targetPos;
    (void)action;
}

void CashierView::ShowItems(bool show, bool showBox) {
    for (size_t k = 0; k < itemList.size(); ++k) {
        const bool on = show && static_cast<int>(k) + 1 == curProductID && !showBox;
        Util::SetExpandActive(itemList[k]->gameObject(), on);
    }
    if (steakBoxTr) Util::SetExpandActive(steakBoxTr->gameObject(), show && showBox);
}

void CashierView::RefreshEye() {
    if (!animEye) return;
    animEye->Rebind();
    animEye->SetInteger("idleNum", ToolMgr::Instance().RangeWithMax(2, 12));
}

void CashierView::AnimEvent(std::string_view eventStr) {
    // TODO(4.6 Animation events): "Cut" -> productionPoint PlayModelScale; "DigOut" ->
    // productionPoint PlayDirtyFx; "CarryOut" -> gain label scale to 1 in 0.25 s,
    // ShowItems(true, false), productionPoint Reset() and none; "CarryEnd" -> ToCustomer
    // (targetCustomer) if any, then areaView CheckProductionPoint().
    (void)eventStr;
}

void CashierView::BoxOpenClick() {
    // TODO(4.6 The grave): worker shown; Refresh(); ChangeState(Born); ZunSDKMgr ShowInterAD
    // unless GuideMgr InGuide or (world 100 and GetUpgradeCount(Cashier) == 1).
}

void CashierView::RecycleBoxOpen() {
    // TODO(4.6 RecycleBoxOpen): the crate (if any) shrinks to 0 in 0.25 s (BoxOpenProxy Show
    // (false, OnBoxShrunk)).
}

void CashierView::Update() {
    // TODO(4.6 Per-frame update): Born (1 s boosted -> Idle), Idle (sleepTime unboosted ->
    // Sleep), Walk (turn towards the agent's velocity; arrival within 0.05 of walkTargetPos:
    // stop, ResetPath, clear then call walkCompleteAction), Wait (fill; at waitTime TalkOrder
    // (false) when nothing in hand, Idle), Work (fill; at waitTime waitTime = 0.75, ShowBox
    // when cooking, Wait with hidePercent; knife: the cutting-cycle switch to "Cooking");
    // the shown bar faces the camera.
}

void CashierView::IdleDecision() {
    // TODO(4.6 Idle decision): steps 1a (cut done), 1b (cooked), 2 (order taken: UseOrder
    // false, OpenOrder, targetCustomer none), 3 CheckWaitCustomer, 4 CheckProductionPoint,
    // 5 walk home when no job and more than 0.1 from spawnPos (OnReachHome).
}

void CashierView::OnReachCustomer() {
    // TODO(4.6 ToCustomer step 3): TurnTo(facingAngle_, OnTurnedToCustomer).
}

void CashierView::OnTurnedToCustomer() {
    // TODO(4.6 Arrival at the customer): take the order (waitTime 2, TalkOrder(true), Wait) or
    // hand over (UseOrder false, AddOrder, reset hands, Idle, then AddCoin gain x income
    // boost, SpawnFxEarn and "FX_gold" at the bar/gain label point).
}

void CashierView::OnReachProduction() {
    // TODO(4.6 ToProduction step 5): TurnTo(facingAngle_, OnTurnedToProduction).
}

void CashierView::OnTurnedToProduction() {
    // TODO(4.6 Arrival at production): waitTime = GetTime(), workSpeed, "WorkSpeed"; cut at the
    // station (knife, "Cutting", Work) or cook on the table point (SpawnItem, seasoning,
    // "Cooking", Work).
}

void CashierView::OnReachHome() {
    // TODO(4.6 Idle decision step 5): ChangeState(Idle).
}

void CashierView::TurnTo(float angle, const Action& done) {
    // TODO(4.6 ToCustomer/ToProduction): tweener = Rotate to (0, angle, 0) in 0.25 / speedMul
    // s; on completion tweener = none, then `done`.
    (void)angle;
    (void)done;
}

void CashierView::OnBoxShrunk() {
    // TODO(4.6 RecycleBoxOpen): the crate back to the pool (parent reset), boxOpen = none.
}
