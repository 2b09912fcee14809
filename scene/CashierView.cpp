/*
 * Plays one worker as a state machine in which walks, turns and timers hand over to each other.
 * Each job goes Move, arrival in Update, TurnTo, then a timed Wait or Work, and ends in Idle,
 * whose entry runs IdleDecision. That method reads the stage of the job from three shared fields:
 * productionPoint, curProductID (0 until the cutting is done) and boxed_ (cooked, not yet carried
 * off). These fields must therefore be right before the state changes to Idle. Taking an order and
 * fetching a product are separate jobs, so different workers may do them for one customer.
 */
#include "scene/CashierView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AcNumMgr.h"
#include "framework/ObjectPool.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionInfo.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/RefProduct.h"
#include "scene/AnimEvent.h"
#include "scene/BoxOpenProxy.h"
#include "scene/CameraViewMgr.h"
#include "scene/CashierAreaView.h"
#include "scene/ChildPath.h"
#include "scene/CustomerView.h"
#include "scene/ProductionPoint.h"
#include "scene/ProductionView.h"
#include "scene/WorldViewMgr.h"
#include "sdk/ZunSDKMgr.h"

namespace {
constexpr const char* kOwner = "CashierView";
constexpr float kWalkSpeedPerFactor = 1.25f;
constexpr float kTurnRatePerFactor = 8.0f;
constexpr float kBornTime = 1.0f;
constexpr float kPopTime = 0.25f;
constexpr float kTalkTime = 2.0f;
constexpr float kPauseAfterWork = 0.75f;
constexpr float kTurnTime = 0.25f;
constexpr float kSampleRadius = 1.0f;
constexpr float kArrival = 0.05f;
// Larger than kArrival, so a worker who stopped 0.05 from home counts as home and is not sent off
// again.
constexpr float kHomeSlack = 0.1f;
constexpr float kCustomerStand = 1.5f;
constexpr float kStationStand = 1.0f;
constexpr float kTableStand = 0.75f;
constexpr float kStationSpread = 0.5f;
constexpr float kGoldTime = 1.0f;
constexpr float kGoldScale = 0.29f;
constexpr int kSleepEyes = 12;
constexpr int kFirstWorldID = 100;
const eng::Vector3 kUp(0, 1, 0);
const eng::Vector3 kForward(0, 0, 1);

void Show(eng::Transform* tr, bool on) {
    if (tr) Util::SetExpandActive(tr->gameObject(), on);
}
void Hide(eng::Transform* tr) {
    Show(tr, false);
}
bool Shown(const eng::Transform* tr) {
    return tr && tr->gameObject()->activeSelf();
}
// Null as soon as any link is missing; the callers then give the job up.
ProductionInfo* LineOf(const ProductionPoint* point) {
    return point && point->view ? point->view->info : nullptr;
}
}  // namespace

void CashierView::Reflect(eng::TypeBuilder<CashierView>& t) {
    t.Field("itemsParent", &CashierView::itemsParent)
        .Field("seasoningTr", &CashierView::seasoningTr)
        .Field("animEye", &CashierView::animEye);
}

// Called each time the object is taken for a roster place. The child lookups run once per object,
// guarded by found_, while everything after them resets what an earlier use may have left.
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
        // Added inside the one-time part, so a reused worker does not handle each clip event
        // twice.
        if (animEvent) animEvent->action.Add(this, &CashierView::AnimEvent);
        // The length of one cut as played at animSpeed: a clip of 1 s at a speed of 2 would give
        // 0.5 s.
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
                // Leaving out the knife and the box keeps the positions in step with the product
                // IDs, as ShowItems expects.
                if (item != knifeTr && item != steakBoxTr) itemList.push_back(item);
            }
        }
        psSleep = Util::GetChildControl<eng::ParticleSystem>(tr, "waiter/sleep");
        m_agent = gameObject()->GetComponent<eng::NavMeshAgent>();
        gainText_.reserve(32);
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
    boxed_ = false;
    // With curProductID at 0 no item matches, so this call hides them all, and the box too.
    ShowItems(true, false);
    // The walk home ends where the agent rests: on the floor under the home marker.
    homePos_ = spawnPos;
    eng::NavMeshHit hit;
    if (eng::NavMesh::SamplePosition(spawnPos, kSampleRadius, hit)) homePos_ = hit.position;
    // Set directly: the entry actions of Idle would start the idle decision.
    state = CashierState::Idle;
    speedMul = areaView ? areaView->speedMul : 1.0f;
    // Both targets differ from the Idle just set, so the same-state check in ChangeState cannot
    // swallow the entry actions on a reused worker.
    ChangeState(isNew ? CashierState::InGrave : CashierState::Born);
}

// Works out every rate that depends on upgrades or the boost. With an upgrade factor of 1.2 and a
// boost of 2, v is 2.4 and moveSpeed 3.0. Timers in Update read speedMul each frame and so follow
// without further work.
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
    bornTween_.Kill();
    gainTween_.Kill();
    targetCustomer = nullptr;
    productionPoint = nullptr;
    boxed_ = false;
    // A walk of the old world must not call back into the next one.
    walkCompleteAction = {};
    if (m_agent) m_agent->ResetPath();
    // Set directly, because entering Idle through ChangeState would run the dispatch while the
    // area is being emptied.
    state = CashierState::Idle;
    // The grave goes back at once: a shrink still running when this object is taken out again
    // would return the next world's grave.
    recycling_ = true;
    if (BoxOpenProxy* box = boxOpen.Get()) box->Recycle();
    // Covers a crate whose Recycle did not call back; after a callback boxOpen is already null and
    // this does nothing.
    ReturnBoxToPool();
    recycling_ = false;
    ObjectPool::Instance().Recycle(gameObject(), false);
}

// Sleeping workers and those walking home count as free, so a new job can wake or redirect them.
// Setting targetCustomer is what reserves a worker.
bool CashierView::CanUse() const {
    return state != CashierState::InGrave && state != CashierState::Born && !targetCustomer.Get();
}

void CashierView::ToCustomer(CustomerView* customer) {
    targetCustomer = customer;
    if (!customer) return;
    const eng::Vector3 c = customer->transform()->position();
    // The worker stands 1.5 before the customer on the negative z side: for a customer at (4, 0,
    // 6) that is (4, 0, 4.5), and the facing angle comes out as 0.
    const eng::Vector3 stand = c + eng::Vector3(0, 0, -kCustomerStand);
    facingAngle_ = eng::Transform::SignedAngle(kForward, c - stand, kUp);
    Move(stand, Action(this, &CashierView::OnReachCustomer));
}

void CashierView::ToProduction(CustomerView* customer, ProductionPoint* point) {
    targetCustomer = customer;
    productionPoint = point;
    if (!point) return;
    // The same call serves both legs of a fetch: empty-handed the worker goes to the station to
    // cut, with a product in hand to the table point to cook.
    const bool toStation = curProductID <= 0;
    eng::Transform* target = toStation && point->view && point->view->ItemGO
                                 ? point->view->ItemGO->transform()
                                 : point->ItemGO->transform();
    const eng::Vector3 b = target->position();
    // The sideways shift spreads out workers who use one station. The angle is taken from the
    // shifted place, so they still face its centre: shifted by 0.5 at a distance of 1, the worker
    // turns about 153 degrees away from forward instead of 180.
    const float dx =
        toStation ? eng::Random::Shared().Range(-kStationSpread, kStationSpread) : 0.0f;
    const float dz = toStation ? kStationStand : kTableStand;
    const eng::Vector3 stand(b.x + dx, b.y, b.z + dz);
    facingAngle_ = eng::Transform::SignedAngle(kForward, b - stand, kUp);
    Move(stand, Action(this, &CashierView::OnReachProduction));
}

// Asking for the current state does nothing, so a walk redirected by Move does not repeat the
// entry actions. For Wait and Work the caller must set waitTime beforehand, as only the elapsed
// times are reset here.
void CashierView::ChangeState(CashierState _state, bool hidePercent) {
    if (_state == state) return;
    state = _state;
    RefreshEye();
    FaceBarToCamera();
    if (imgPercentFill) imgPercentFill->SetFillAmount(0);
    Util::SetExpandActive(
        uiGo, (state == CashierState::Wait && !hidePercent) || state == CashierState::Work);
    if (psSleep) Util::SetExpandActive(psSleep->gameObject(), state == CashierState::Sleep);
    switch (state) {
        case CashierState::InGrave: {
            ReturnBoxToPool();
            if (eng::GameObject* crate = ObjectPool::Instance().Get("Box_Cashier", false)) {
                BoxOpenProxy* box = Util::AddMissingComponent<BoxOpenProxy>(crate);
                crate->transform()->SetPosition(transform()->position());
                box->Init(Action(this, &CashierView::BoxOpenClick),
                          Action(this, &CashierView::RecycleBoxOpen));
                box->Show(true);
                boxOpen = box;
            }
            // The crate is an object of its own, so it stays visible and can be tapped while the
            // worker is switched off; BoxOpenClick switches the worker on again.
            Util::SetExpandActive(gameObject(), false);
            break;
        }
        case CashierState::Born: {
            eng::Transform* tr = transform();
            tr->SetLocalScale(eng::Vector3(0.0f));
            bornTween_.Kill();
            // Kept apart from tweener, so neither Move nor Refresh touches it. It ends before the
            // state does: even at a boost of 2, Born lasts 0.5 s against 0.25 s for the growing.
            bornTween_ = eng::Tweens().Scale(tr, 1.0f, kPopTime);
            bornTween_.OnComplete(Action(this, &CashierView::OnBornTweenDone));
            curTime = 0;
            break;
        }
        case CashierState::Idle:
            curTime = 0;
            if (m_anim) m_anim->SetBool("Walk", false);
            // This can start a walk before ChangeState returns, so code following a change to Idle
            // must not assume that the worker is still idle or without a job.
            IdleDecision();
            break;
        case CashierState::Walk:
            if (m_anim) m_anim->SetBool("Walk", true);
            break;
        case CashierState::Wait:
        case CashierState::Work:
            curTime = 0;
            curWorkTime = 0;
            if (m_anim) m_anim->SetBool("Walk", false);
            break;
        case CashierState::Sleep:
            if (animEye) {
                animEye->Rebind();
                // Replaces the random value that RefreshEye set a moment ago for the new state.
                animEye->SetInteger("idleNum", kSleepEyes);
            }
            break;
    }
}

void CashierView::Move(const eng::Vector3& targetPos, const Action& action) {
    eng::Vector3 target = targetPos;
    eng::NavMeshHit hit;
    // Snaps the goal to walkable floor within 1 unit; failing that, the raw point is kept and
    // WalkArrived ends the walk wherever the agent comes to rest.
    if (eng::NavMesh::SamplePosition(target, kSampleRadius, hit)) target = hit.position;
    // A turn still running belongs to the walk being replaced.
    tweener.Kill();
    tweener = {};
    walkTargetPos = target;
    ChangeState(CashierState::Walk);
    if (m_agent) m_agent->SetDestination(walkTargetPos);
    // The action of a walk that is being replaced is overwritten here and never runs.
    walkCompleteAction = action;
}

void CashierView::ShowItems(bool show, bool showBox) {
    for (size_t k = 0; k < itemList.size(); ++k) {
        // Item k stands for product k + 1, so product 3 shows itemList[2]. When the box is shown,
        // no single item is.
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
    if (eventStr == "Cut") {
        // The point is checked in each branch because a clip can still raise its event after the
        // job has let go of it.
        if (productionPoint) productionPoint->PlayModelScale();
    } else if (eventStr == "DigOut") {
        if (productionPoint) productionPoint->PlayDirtyFx();
    } else if (eventStr == "CarryOut") {
        // Only at the carry-out moment, with the cooked box ready: the same event raised by
        // another clip (the birth) must never free a point still cutting or cooking.
        if (!boxed_) return;
        if (txtGain) {
            gainTween_.Kill();
            gainTween_ = eng::Tweens().Scale(txtGain->transform(), 1.0f, kPopTime);
        }
        ShowItems(true, false);
        if (productionPoint) {
            // Frees the table point for another order. Clearing the pointer keeps CarryToCustomer
            // from resetting a point that someone else may have reserved by then.
            productionPoint->Reset();
            productionPoint = nullptr;
        }
    } else if (eventStr == "CarryEnd") {
        // Carrying starts here only from the pause after cooking; at any other moment the
        // worker is already on its way, and a second walk to the same customer would
        // restart the job.
        if (boxed_ && state == CashierState::Wait) {
            CarryToCustomer();
            return;
        }
        // The point freed at CarryOut may be just what an open order was waiting for.
        if (areaView) areaView->CheckProductionPoint();
    }
}

void CashierView::BoxOpenClick() {
    Util::SetExpandActive(gameObject(), true);
    Refresh();
    ChangeState(CashierState::Born);
    const UpgradeGroup* upgrades = UpgradeMgr::Instance().GetCurGroup();
    const bool firstBought = WorldMgr::Instance().CurWorldID() == kFirstWorldID && upgrades &&
                             upgrades->GetUpgradeCount(UpgradeType::Cashier) == 1;
    // No ad while the guide runs, nor for the first worker bought in the first world; from the
    // second purchase there on, the ad is requested.
    if (!GuideMgr::Instance().InGuide() && !firstBought) ZunSDKMgr::Instance().ShowInterAD();
}

void CashierView::RecycleBoxOpen() {
    BoxOpenProxy* box = boxOpen.Get();
    if (!box) {
        boxOpen = nullptr;
        return;
    }
    if (recycling_) {
        ReturnBoxToPool();
        return;
    }
    // In normal play the crate shrinks first and goes back to the pool from OnBoxShrunk.
    box->Show(false, Action(this, &CashierView::OnBoxShrunk));
}

void CashierView::Update() {
    const float dt = eng::Time::deltaTime();
    switch (state) {
        case CashierState::Born:
            // Counted in boosted time, so at a multiplier of 2 growing in takes half a second.
            curTime += dt * speedMul;
            if (curTime >= kBornTime) {
                curTime = 0;
                ChangeState(CashierState::Idle);
            }
            break;
        case CashierState::Idle:
            // Idling runs in plain time; the boost does not bring sleep any sooner.
            curTime += dt;
            if (curTime >= sleepTime) {
                curTime = 0;
                ChangeState(CashierState::Sleep);
            }
            break;
        case CashierState::Walk: {
            eng::Transform* tr = transform();
            if (m_agent) {
                eng::Vector3 dir = m_agent->velocity();
                dir.y = 0;
                // An agent that hardly moves gives no usable direction, so the worker keeps its
                // present heading instead of turning towards a near-zero vector.
                if (glm::dot(dir, dir) < 1e-8f) dir = tr->forward();
                dir.y = 0;
                if (glm::dot(dir, dir) > 1e-8f) {
                    // The cap at 1 makes a long frame finish the turn rather than overshoot it.
                    const float t = std::clamp(dt * rotationSpeed * speedMul, 0.0f, 1.0f);
                    tr->SetRotation(
                        glm::slerp(tr->rotation(), eng::Transform::LookRotation(dir), t));
                }
            }
            if (walkCompleteAction.bound() && !(m_agent && m_agent->isStopped) && WalkArrived()) {
                if (m_agent) {
                    m_agent->isStopped = true;
                    m_agent->ResetPath();
                }
                // Copied and cleared before the call, because the action may start another walk
                // that installs its own action; clearing afterwards would wipe that one and the
                // worker would never report its arrival.
                Action done = walkCompleteAction;
                walkCompleteAction = {};
                done();
            }
            break;
        }
        case CashierState::Wait:
            curTime += dt * speedMul;
            if (imgPercentFill && waitTime > 0) imgPercentFill->SetFillAmount(curTime / waitTime);
            if (curTime >= waitTime) {
                curTime = 0;
                // Until a product is in hand this covers both the talk and the pause after
                // cutting, and the customer is told in either case that the talking is over.
                if (curProductID <= 0) {
                    if (CustomerView* customer = targetCustomer.Get()) customer->TalkOrder(false);
                }
                ChangeState(CashierState::Idle);
            }
            break;
        case CashierState::Work: {
            curTime += dt * speedMul;
            if (imgPercentFill && waitTime > 0) imgPercentFill->SetFillAmount(curTime / waitTime);
            if (curTime >= waitTime) {
                curTime = 0;
                // waitTime now holds the length of the pause, ready for the Wait state entered
                // below.
                waitTime = kPauseAfterWork;
                // A product in hand means that the work was cooking at the table; otherwise it was
                // cutting at the station.
                if (curProductID > 0) {
                    // Cooking is done: the box stands on the table until it is carried off.
                    if (productionPoint) productionPoint->ShowBox();
                    Hide(seasoningTr);
                    boxed_ = true;
                }
                if (m_anim) {
                    m_anim->SetBool("Cooking", false);
                    m_anim->SetBool("Carry", true);
                }
                ChangeState(CashierState::Wait, true);
            }
            if (Shown(knifeTr)) {
                // Runs at the pace of the clip, so curWorkTime reaches animCutTime once per cut.
                curWorkTime += dt * workSpeed * speedMul;
                if (curWorkTime >= animCutTime) {
                    curWorkTime = 0;
                    // The last cutting cycle before the end switches the body to its cooking
                    // motion.
                    if (m_anim && workSpeed > 0 && waitTime - curTime <= animCutTime / workSpeed &&
                        m_anim->GetBool("Cutting")) {
                        // With an animCutTime of 0.5, a workSpeed of 2 and a waitTime of 3, the
                        // switch comes at the first finished cut from 2.75 on. The check of
                        // Cutting lets it happen once.
                        m_anim->SetBool("Cutting", false);
                        m_anim->SetBool("Cooking", true);
                    }
                }
            }
            break;
        }
        case CashierState::InGrave:
        case CashierState::Sleep:
            break;
    }
    // The worker turns as it moves, so a visible bar has to be faced to the camera again each
    // frame.
    if (uiGo && uiGo->activeSelf()) FaceBarToCamera();
}

// Settles the finished stage first and then runs the dispatch for the whole area. A worker who
// keeps its job still has targetCustomer set and is not picked; one who dropped or finished it is
// free and may get the next job right here.
void CashierView::IdleDecision() {
    if (productionPoint && curProductID <= 0) {
        // Cutting is done.
        Hide(knifeTr);
        if (m_anim) m_anim->SetBool("Cutting", false);
        ProductionInfo* line = LineOf(productionPoint);
        if (!line || !TargetServed()) {
            DropJob();
        } else {
            if (m_anim) m_anim->SetBool("Carry", true);
            // Must be set before ToProduction, which would otherwise choose the station again
            // instead of the table.
            curProductID = line->productID();
            // Read once per product: the label and the payment at the counter both use this value.
            gain = line->GetGain();
            productionPoint->view->CurAnimalSteak();
            ShowItems(true, false);
            ToProduction(targetCustomer.Get(), productionPoint);
        }
    } else if (boxed_) {
        // Cooking is done.
        if (TargetServed()) {
            CarryToCustomer();
        } else {
            DropJob();
        }
    } else {
        // The order has just been taken (or there was no job).
        if (CustomerView* customer = targetCustomer.Get(); customer && TargetServed()) {
            // Opened while the customer is still known. Clearing the target below then makes this
            // worker a candidate for the first fetch.
            areaView->UseOrder(customer, false);
            customer->OpenOrder();
        }
        targetCustomer = nullptr;
    }
    if (!areaView) return;
    if (areaView->CheckWaitCustomer()) return;
    areaView->CheckProductionPoint();
    // The dispatch may just have given this worker a job, so the target is checked again before it
    // heads home.
    if (!targetCustomer.Get() && glm::distance(transform()->position(), homePos_) > kHomeSlack) {
        Move(spawnPos, Action(this, &CashierView::OnReachHome));
    }
}

// Reached from the CarryEnd event or from the end of the pause, whichever comes first. Clearing
// boxed_ at once makes the later one find nothing to carry.
void CashierView::CarryToCustomer() {
    boxed_ = false;
    Hide(seasoningTr);
    if (m_anim) {
        m_anim->SetBool("Cooking", false);
        m_anim->SetBool("Carry", true);
    }
    ShowItems(true, true);
    if (txtGain) {
        gainText_.clear();
        AcNumMgr::AppendACNum(gainText_, gain, false, 3);
        txtGain->SetText(gainText_);
        eng::Transform* label = txtGain->transform();
        Util::SetExpandActive(label->gameObject(), true);
        label->SetLocalScale(eng::Vector3(0.0f));
        gainTween_.Kill();
        gainTween_ = eng::Tweens().Scale(label, 1.0f, kPopTime);
    }
    if (productionPoint) {
        productionPoint->Reset();
        productionPoint = nullptr;
    }
    // Sets the walk going before the dispatch below, which then hands the freed table point to
    // somebody else.
    ToCustomer(targetCustomer.Get());
    if (areaView) areaView->CheckProductionPoint();
}

void CashierView::OnReachCustomer() {
    TurnTo(facingAngle_, Action(this, &CashierView::OnTurnedToCustomer));
}

// Serves both visits: empty-handed the worker takes the order, with a product it hands over and is
// paid.
void CashierView::OnTurnedToCustomer() {
    tweener = {};
    CustomerView* customer = targetCustomer.Get();
    if (!customer || !TargetServed()) {
        // The customer is gone: nothing to take or hand over, nothing paid.
        DropJob();
        ChangeState(CashierState::Idle);
        return;
    }
    if (curProductID <= 0) {
        waitTime = kTalkTime;
        customer->TalkOrder(true);
        ChangeState(CashierState::Wait);
        return;
    }
    // The pay and where its text rises are taken before the worker may leave on a new job.
    const double paid = gain;
    eng::Vector3 fxPos = transform()->position();
    if (uiGo) fxPos.x = uiGo->transform()->position().x;
    if (txtGain) {
        const eng::Vector3 label = txtGain->transform()->position();
        fxPos.y = label.y;
        fxPos.z = label.z;
    }
    // Reopened before the change to Idle below, whose dispatch can then send a worker for the
    // customer's next product.
    areaView->UseOrder(customer, false);
    customer->AddOrder(curProductID, 1);
    targetCustomer = nullptr;
    if (txtGain) Util::SetExpandActive(txtGain->gameObject(), false);
    if (m_anim) m_anim->SetBool("Carry", false);
    curProductID = 0;
    ShowItems(false, false);
    ChangeState(CashierState::Idle);
    const float mul = ADRewardMgr::Instance().GetMul(ADRewardType::IncomeBoost);
    // A gain of 50 under an income multiplier of 2 adds 100 coins. The rising text is given the
    // plain gain and the multiplier separately.
    CurrencyMgr::Instance().AddCoin(paid * mul);
    if (WorldViewMgr::HasInstance()) {
        WorldViewMgr::Instance()->SpawnFxEarn(fxPos, paid, "coin", mul);
    }
    ObjectPool::Instance().PlayFx("FX_gold", kGoldTime, fxPos, eng::Vector3(kGoldScale));
}

void CashierView::OnReachProduction() {
    TurnTo(facingAngle_, Action(this, &CashierView::OnTurnedToProduction));
}

void CashierView::OnTurnedToProduction() {
    tweener = {};
    ProductionInfo* line = LineOf(productionPoint);
    // Checked again on arrival, since the customer may have left during the walk.
    if (!line || !TargetServed()) {
        DropJob();
        ChangeState(CashierState::Idle);
        return;
    }
    waitTime = line->GetTime();
    // Fits the clips to the upgraded time: a ProductTime of 6 done in 3 s gives 2, twice the pace.
    // A time of 0 falls back to 1 and avoids the division.
    workSpeed = waitTime > 0 ? line->refProduct.ProductTime / waitTime : 1.0f;
    if (m_anim) m_anim->SetFloat("WorkSpeed", workSpeed);
    if (curProductID <= 0) {
        Show(knifeTr, true);
        if (m_anim) m_anim->SetBool("Cutting", true);
    } else {
        // The product moves from the worker's hands to the table, so the carried item is hidden in
        // the same step.
        productionPoint->SpawnItem(line->productID());
        ShowItems(false, false);
        Show(seasoningTr, true);
        if (m_anim) {
            m_anim->SetBool("Carry", false);
            m_anim->SetBool("Cooking", true);
        }
    }
    ChangeState(CashierState::Work);
}

void CashierView::OnReachHome() {
    ChangeState(CashierState::Idle);
}

// The angle is an absolute heading around y. The state stays Walk during the turn, but the arrival
// action is already cleared, so Update cannot report the arrival twice.
void CashierView::TurnTo(float angle, const Action& done) {
    tweener.Kill();
    // 0.25 s at the multiplier's time scale: a boost that starts or ends mid-turn re-times it
    // through Refresh like every other timer.
    tweener = eng::Tweens().Rotate(transform(), eng::Vector3(0, angle, 0), kTurnTime);
    tweener.SetTimeScale(speedMul);
    tweener.OnComplete(done);
}

void CashierView::OnBoxShrunk() {
    ReturnBoxToPool();
}

// Cuts the crate's ties to this worker before pooling it, so its next user cannot trigger the old
// callbacks. With no crate held, calling it again changes nothing.
void CashierView::ReturnBoxToPool() {
    if (BoxOpenProxy* box = boxOpen.Get()) {
        box->tweener.Kill();
        box->clickAction = {};
        box->recycleAction = {};
        box->canClick = false;
        ObjectPool::Instance().Recycle(box->gameObject(), true);
    }
    boxOpen = nullptr;
}

void CashierView::OnBornTweenDone() {
    bornTween_ = {};
}

// A true result also guarantees that areaView is set, which callers rely on when they use it
// without a check of their own.
bool CashierView::TargetServed() const {
    CustomerView* customer = targetCustomer.Get();
    return customer && areaView && customer->gameObject()->activeInHierarchy() &&
           areaView->HasOrder(customer);
}

// Clears all the fields that mark a job's stage but leaves the state alone; callers outside
// IdleDecision change to Idle afterwards.
void CashierView::DropJob() {
    if (productionPoint) {
        productionPoint->Reset();
        productionPoint = nullptr;
    }
    Hide(knifeTr);
    Hide(seasoningTr);
    if (txtGain) Util::SetExpandActive(txtGain->gameObject(), false);
    if (m_anim) {
        m_anim->SetBool("Cutting", false);
        m_anim->SetBool("Cooking", false);
        m_anim->SetBool("Carry", false);
    }
    boxed_ = false;
    curProductID = 0;
    ShowItems(false, false);
    targetCustomer = nullptr;
}

bool CashierView::WalkArrived() const {
    // A worker 0.04 from the goal has arrived; at 0.06 it walks on as long as the agent has a
    // path.
    if (glm::distance(transform()->position(), walkTargetPos) <= kArrival) return true;
    // The agent came to rest short of the target (no floor that close, no way there, or the
    // agent refused the walk): the walk is over where it stands.
    return !m_agent || !m_agent->hasPath();
}

void CashierView::FaceBarToCamera() {
    if (!uiGo) return;
    const eng::Vector3 forward =
        CameraViewMgr::HasInstance() ? CameraViewMgr::Instance()->GetCameraForward() : kForward;
    // The bar takes the camera's direction instead of aiming at its position, so all bars stay
    // parallel to the view wherever the workers stand.
    uiGo->transform()->SetForward(forward);
}
