/*
 * Takes one pooled customer through a full visit: Init dresses it, Born gives it an order and a
 * counter point, hand-overs empty the order, and a routine then carries the bag out until Recycle.
 * Both walks share one tween, and its end passes through OnWalkDone to the action that moves the
 * state on. The order lives in two lists, what is still owed and what is being fetched, which must
 * change together. Because the object is used again, each stage drops the tweens, routine and
 * counter point it no longer owns. Init has to come before Born, which does nothing without an
 * area.
 */
#include "scene/CustomerView.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"
#include "engine/log/Log.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "framework/CoDelegator.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/ProductionGroup.h"
#include "model/ProductionInfo.h"
#include "model/ProductionMgr.h"
#include "refdata/RefProduct.h"
#include "scene/CameraViewMgr.h"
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

namespace {

// The n of a "look_<n>" name (n >= 1), 0 for any other name.
int LookIndex(std::string_view name) {
    constexpr std::string_view kPrefix = "look_";
    // The bare prefix counts as no look, and "look_0" also ends up as 0, the value callers skip.
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return 0;
    int n = 0;
    for (char ch : name.substr(kPrefix.size())) {
        // The limit is tested before the next digit goes in, so n stays at 10009 or below and
        // cannot overflow; "look_12" goes 1, then 12.
        if (ch < '0' || ch > '9' || n > 1000) return 0;
        n = n * 10 + (ch - '0');
    }
    return n;
}

// Searches depth first, so looks may sit at any level, and several objects may share one n.
void FindLooks(eng::Transform* tr, std::vector<std::pair<int, eng::GameObject*>>& out) {
    for (int i = 0; i < tr->childCount(); ++i) {
        eng::Transform* child = tr->GetChild(i);
        if (const int n = LookIndex(child->gameObject()->name()); n > 0) {
            out.emplace_back(n, child->gameObject());
            continue;  // a look's own parts need no search
        }
        FindLooks(child, out);
    }
}

}  // namespace

void CustomerView::FindParts() {
    if (found_) return;
    // The bubble's place and scale must be read before any animation writes them. A second pass
    // could record a half-shrunk bubble as the template.
    found_ = true;
    eng::Transform* tr = transform();
    uiGo = FindChildObjectLogged(tr, "customer/UI", kOwner);
    if (uiGo) {
        defaultUIPos = uiGo->transform()->localPosition();
        defaultUIScale_ = uiGo->transform()->localScale();
        imgOrder = Util::GetChildControl<eng::Image>(uiGo->transform(), "tip/icon");
    }
    m_anim = Util::GetChildControl<eng::Animator>(tr, "customer/player");
    if (m_anim) m_anim->SetSpeed(animSpeed);
    orderDic.reserve(kOrderSlots);
    waitAddDic.reserve(kOrderSlots);
    itemScales_.reserve(itemList.size());
    for (eng::Transform* item : itemList) {
        // An empty slot still gets an entry, so that itemScales_[k] keeps belonging to
        // itemList[k].
        itemScales_.push_back(item ? item->localScale() : eng::Vector3(1.0f));
    }
    FindLooks(tr, lookParts_);
    // The draw in Init is bounded by the largest n, not by the number of objects: two "look_1" and
    // one "look_2" give 2.
    for (const auto& [n, go] : lookParts_) lookCount_ = std::max(lookCount_, n);
}

void CustomerView::Init(CustomerAreaView* _areaView) {
    areaView = _areaView;
    FindParts();
    if (lookCount_ > 0) {
        look = ToolMgr::Instance().RangeWithMax(1, lookCount_);
        for (const auto& [n, go] : lookParts_) go->SetActive(n == look);
    }
    tweenerUI.Kill();
    tweenerUI = {};
    Util::SetExpandActive(uiGo, false);
    // No item has k + 1 == 0, so product 0 hides the whole list.
    ShowItem(0);
}

void CustomerView::Refresh() {
    // A customer without an area runs at normal speed.
    speedMul = areaView ? areaView->speedMul : 1.0f;
    if (m_anim) m_anim->SetSpeed(speedMul * animSpeed);
    if (tweener) tweener.SetTimeScale(speedMul);
}

void CustomerView::Recycle() {
    // The routine goes first: left waiting, it would resume later and call Leave() on an object
    // that is pooled or already someone else.
    if (coDelayLoadItem.valid()) CoDelegator::StopCoroutineEx(coDelayLoadItem);
    coDelayLoadItem = {};
    tweener.Kill();
    tweener = {};
    walkAction_ = {};
    // The bubble and bag animations die with the customer: their completions must not reach
    // the object once it serves as the next customer.
    tweenerUI.Kill();
    tweenerUI = {};
    itemTween_.Kill();
    itemTween_ = {};
    orderDic.clear();
    waitAddDic.clear();
    // Only a customer removed before being served still holds a point here; AddOrder has cleared
    // the pointer otherwise.
    if (targetPoint) targetPoint->Reset();
    targetPoint = nullptr;
    served_ = false;
    ChangeState(CustomerState::Idle);
    ObjectPool::Instance().Recycle(gameObject(), false);
}

void CustomerView::Born(CustomerPoint* point) {
    // Checked before anything changes, so a refused birth leaves the point free.
    if (!areaView || !point) return;
    served_ = false;
    int count = 0;
    // The area also fills in count, passed by reference.
    const int productID = areaView->GetProductID(count);
    orderDic.clear();
    waitAddDic.clear();
    orderDic.emplace_back(productID, count);
    targetPoint = point;
    point->Use();
    transform()->SetRotation(eng::Transform::LookRotation(eng::Vector3(0, 0, -1)));
    // The state must change before Move: an empty path arrives inside that call, and setting Walk
    // afterwards would overwrite the Wait just reached.
    ChangeState(CustomerState::Walk);
    float dis = 0;
    const CustomerAreaView::Path path = areaView->GetPath(point->worldPos, false, dis);
    Move(path, dis, Action(this, &CustomerView::OnArrived));
}

void CustomerView::Leave() {
    // Set ahead of Move for the same reason as in Born: OnLeft may run before Move returns.
    ChangeState(CustomerState::Leave);
    if (!areaView) return;
    float dis = 0;
    const CustomerAreaView::Path path = areaView->GetPath(transform()->position(), true, dis);
    Move(path, dis, Action(this, &CustomerView::OnLeft));
}

void CustomerView::Move(std::span<const eng::Vector3> path, float dis, const Action& action) {
    // A new walk replaces a running one, whose arrival then never comes.
    tweener.Kill();
    walkAction_ = action;
    if (path.empty()) {
        tweener = {};
        OnWalkDone();
        return;
    }
    // The boost goes into the time scale alone, so that re-timing a running walk sets its
    // speed to the multiplier of that moment instead of multiplying it in a second time.
    const float duration = dis / moveSpeed;
    // The first point is skipped because the walk starts there. A dis of 5 at moveSpeed 1.25 is a
    // 4 second tween, which a speedMul of 2 plays in 2 seconds.
    tweener = eng::Tweens()
                  .Path(transform(), path.subspan(1), duration, eng::PathType::Linear)
                  .SetEase(eng::Ease::Linear)
                  .SetTimeScale(speedMul)
                  .OnComplete(Action(this, &CustomerView::OnWalkDone));
}

void CustomerView::ChangeState(CustomerState _state) {
    if (state == _state) return;
    RefreshEye();
    // Stored before the message below goes out, so a listener that reads the state already finds
    // Wait.
    state = _state;
    switch (state) {
        case CustomerState::Idle:
            SetBody("Walk", false);
            break;
        case CustomerState::Walk:
        case CustomerState::Leave:
            SetBody("Walk", true);
            break;
        case CustomerState::Wait:
            SetBody("Walk", false);
            Send::SendMsg(SendType::CustomerWait);
            break;
    }
}

void CustomerView::RefreshEye() {
    if (!animEye) return;
    // The reset comes before the new number, so that it cannot undo it.
    animEye->Rebind();
    animEye->SetInteger("idleNum", ToolMgr::Instance().RangeWithMax(2, 7));
}

void CustomerView::TalkOrder(bool show) {
    SetBody("Talking", show);
}

void CustomerView::OpenOrder() {
    if (orderDic.empty()) return;  // nothing ordered: no bubble to show
    const int productID = orderDic.front().first;
    ProductionGroup* group = ProductionMgr::Instance().GetCurGroup();
    const ProductionInfo* info = group ? group->GetInfo(productID) : nullptr;
    if (info) {
        Util::SetSprite(imgOrder, info->refProduct.IconStr, "UI");
    } else {
        // A missing line costs only the icon; the bubble still opens.
        eng::Log::Warningf(
            "CustomerView OpenOrder: no line for product {}; the bubble shows no "
            "icon",
            productID);
    }
    ShowOrder(true, eng::Vector3(0.0f), true, true);
}

int CustomerView::GetCanAddProdut(int& count) const {
    for (const auto& [productID, ordered] : orderDic) {
        // With 3 ordered and 2 being fetched, count is 1; once all 3 are being fetched the loop
        // moves on to the next product.
        count = ordered - WaitingFor(productID);
        if (count != 0) return productID;
    }
    count = 0;
    return 0;
}

void CustomerView::WaitAddOrder(int productID, int count) {
    // Counts are merged into one entry per product, since WaitingFor reads only the first match.
    for (auto& entry : waitAddDic) {
        if (entry.first == productID) {
            entry.second += count;
            return;
        }
    }
    waitAddDic.emplace_back(productID, count);
}

void CustomerView::AddOrder(int productID, int count) {
    // A customer completes once: a late or repeated hand-over must not free a counter point
    // that another customer holds by now, nor list, announce or send this one out again.
    if (served_) {
        eng::Log::Warningf("CustomerView AddOrder: product {} handed to a customer already served",
                           productID);
        return;
    }
    // Both lists drop by the same count, so the amount still missing does not change: 3 owed with
    // 2 fetched becomes 2 owed with 1 fetched after one hand-over, and 1 is missing both times.
    for (auto& entry : waitAddDic) {
        if (entry.first == productID) entry.second -= count;
    }
    for (auto& entry : orderDic) {
        if (entry.first == productID) entry.second -= count;
    }
    for (const auto& entry : orderDic) {
        // Anything at or below zero counts as delivered, so handing over too many also completes
        // the order.
        if (entry.second > 0) return;  // more to come
    }
    // Set before the calls to the area and the listeners, so a hand-over made from inside them is
    // already refused.
    served_ = true;
    ShowOrder(false, eng::Vector3(0.0f), true, false);
    waitAddDic.clear();
    if (targetPoint) targetPoint->Reset();
    // Forgotten once freed; otherwise Recycle would free the point again while the next customer
    // stands there.
    targetPoint = nullptr;
    if (areaView) areaView->CustomerLeave(this);
    const eng::Value args[] = {this};
    Send::SendMsg(SendType::CustomerComplete, args);
    coDelayLoadItem = CoDelegator::Coroutine(DelayLoadItem(productID));
}

void CustomerView::ShowOrder(bool show, const eng::Vector3& offset, bool isOrder, bool anim) {
    // A running animation would keep writing the scale set below, and its completion could hide a
    // bubble that has just been opened.
    tweenerUI.Kill();
    tweenerUI = {};
    if (!uiGo) return;
    eng::Transform* ui = uiGo->transform();
    Util::SetExpandActive(uiGo, isOrder);
    ui->SetLocalPosition(defaultUIPos + offset);
    FaceCamera(ui);
    // Scales are relative to the template's: a world-space canvas is often scaled down.
    const eng::Vector3 full = defaultUIScale_;
    if (!anim) {
        ui->SetLocalScale(full);
        Util::SetExpandActive(uiGo, show);
        return;
    }
    eng::TweenManager& tweens = eng::Tweens();
    if (show) {
        // Zero scale is set before the bubble is switched on, so it does not flash at full size.
        ui->SetLocalScale(eng::Vector3(0.0f));
        Util::SetExpandActive(uiGo, true);
        tweenerUI = tweens.NewSequence()
                        .Append(tweens.Scale(ui, full * 1.1f, 0.25f).SetEase(eng::Ease::Linear))
                        .Append(tweens.Scale(ui, full, 0.1f).SetEase(eng::Ease::Linear))
                        .OnComplete(Action(this, &CustomerView::OnBubbleDone));
    } else {
        ui->SetLocalScale(full);
        tweenerUI = tweens.Scale(ui, 0.0f, 0.25f)
                        .SetEase(eng::Ease::Linear)
                        .OnComplete(Action(this, &CustomerView::OnBubbleHidden));
    }
}

void CustomerView::ShowItem(int productID, float time) {
    const int n = static_cast<int>(itemList.size());
    for (int k = 0; k < n; ++k) {
        eng::Transform* item = itemList[k];
        if (!item) continue;
        // With 3 items, product 2 picks k = 1 and product 5 falls back to the last, k = 2.
        const bool active = (productID <= n && k + 1 == productID) || (productID > n && k + 1 == n);
        // Read before the switch below changes it; an item already shown must not pop a second
        // time.
        const bool wasActive = item->gameObject()->activeSelf();
        Util::SetExpandActive(item->gameObject(), active);
        if (active && !wasActive && time > 0) {
            // Back to the template's scale, so a pop cut short by a recycle cannot leave the
            // item smaller the next time it pops.
            const eng::Vector3 to =
                k < static_cast<int>(itemScales_.size()) ? itemScales_[k] : item->localScale();
            itemTween_.Kill();
            item->SetLocalScale(eng::Vector3(0.0f));
            itemTween_ = eng::Tweens().Scale(item, to, time).SetEase(eng::Ease::Linear);
        }
    }
}

eng::Routine CustomerView::DelayLoadItem(int productID) {
    SetBody("Carry", true);
    ShowItem(productID, 0.25f);
    // As long as the pop, so the bag has its full size when the walk starts.
    co_await eng::WaitForSeconds{0.25f};
    Leave();
    co_await eng::WaitForSeconds{2.0f};
    if (uiGo && uiGo->activeSelf()) ShowOrder(false, eng::Vector3(0.0f), false, true);
    // The handle is kept through both waits so that Recycle can stop the routine, and dropped here
    // because nothing is left to stop.
    coDelayLoadItem = {};
}

void CustomerView::Update() {
    if (state != CustomerState::Walk && state != CustomerState::Leave) return;
    eng::Transform* tr = transform();
    if (tweener) {
        // Aiming 0.01 of the path ahead begins each turn slightly before the corner.
        const eng::Vector3 ahead = tweener.PathPoint(tweener.ElapsedFraction() + 0.01f);
        const eng::Vector3 dir = ahead - tr->position();
        // Squared length: closer than 0.0001 units there is no usable direction to face.
        if (glm::dot(dir, dir) > 1e-8f) {
            const float t =
                std::clamp(eng::Time::deltaTime() * rotationSpeed * speedMul, 0.0f, 1.0f);
            tr->SetRotation(glm::slerp(tr->rotation(), eng::Transform::LookRotation(dir), t));
        }
    }
    // The bubble is a child of the turning customer, so its facing has to be renewed every frame
    // of a walk.
    if (uiGo && uiGo->activeSelf()) FaceCamera(uiGo->transform());
}

void CustomerView::OnArrived() {
    ChangeState(CustomerState::Wait);
}

void CustomerView::OnLeft() {
    ChangeState(CustomerState::Idle);
    // Last step, because the area recycles this customer from here.
    if (areaView) areaView->CustomerLeaveComplete(this);
}

void CustomerView::OnWalkDone() {
    tweener = {};
    // The action is copied and both members cleared before it runs, since it may start another
    // walk; clearing afterwards would wipe out that walk's tween and action.
    const Action action = walkAction_;
    walkAction_ = {};
    if (action) action();
}

void CustomerView::OnBubbleDone() {
    tweenerUI = {};
}

void CustomerView::OnBubbleHidden() {
    tweenerUI = {};
    // The object stays active until the shrink has finished, or the animation would not be seen.
    Util::SetExpandActive(uiGo, false);
}

void CustomerView::SetBody(std::string_view name, bool value) {
    if (m_anim) m_anim->SetBool(name, value);
}

int CustomerView::WaitingFor(int productID) const {
    for (const auto& entry : waitAddDic) {
        if (entry.first == productID) return entry.second;
    }
    return 0;
}

void CustomerView::FaceCamera(eng::Transform* tr) {
    if (tr && CameraViewMgr::HasInstance()) {
        // Takes the camera's own direction instead of aiming at its position, so the bubble lies
        // parallel to the screen wherever the customer stands.
        tr->SetForward(CameraViewMgr::Instance()->GetCameraForward());
    }
}
