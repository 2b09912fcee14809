#pragma once
// One customer (a behaviour on each pooled "Customer/Customer" object): walks from the
// entrance to its counter point along a bent path, waits there, talks with the worker who
// takes its order, shows the ordered product's icon in its bubble, is served, picks up its bag
// and walks out to the exit, where it goes back to the pool. It never pays; the worker
// collects the pay at the hand-over.
//
// Children: "customer/player" (body animator: bools "Walk", "Talking", "Carry"), "customer/UI"
// (the order bubble) with "tip" and "tip/icon". The template sets `itemList` (carried items;
// item k stands for product id k + 1, ids beyond the list use the last) and `animEye` (int
// "idleNum"). The one template carries several looks: every object named "look_<n>" (n from
// 1) belongs to look n, and each Init shows one look, drawn with the game's seeded random, and
// hides the others, so that a pooled customer comes back looking like someone else.
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "scene/CustomerState.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace eng
class CustomerAreaView;
class CustomerPoint;

class CustomerView : public eng::Behaviour {
    ENG_OBJECT(CustomerView, eng::Behaviour)
public:
    using Action = eng::Delegate<void()>;
    static void Reflect(eng::TypeBuilder<CustomerView>& t);

    // Stores the area; the first time also finds the children (FindParts). Every time: a
    // look drawn, the bubble hidden, no item carried.
    void Init(CustomerAreaView* areaView);
    // Once per object: finds the children, the carried items' scales and the looks, sets the
    // body animator's speed to animSpeed and sizes the order lists. The pool fill calls it on
    // fresh clones, so that a clone's first Init in play finds all that done.
    void FindParts();
    // speedMul from the area; the body animator's speed = speedMul x animSpeed; a running walk
    // goes on at speedMul times its unboosted speed.
    void Refresh();
    // Stops the leaving routine, the walk and the bubble and bag animations, empties the
    // order, frees a counter point still held, Idle, back to the pool (parent kept).
    void Recycle();
    // Orders a product, takes `point`, faces (0, 0, -1) and walks in; Wait on arrival.
    void Born(CustomerPoint* point);
    // Walks out from where it stands; at the exit Idle and the area recycles it.
    void Leave();
    // Walks from where it stands through the points of `path` after the first (which is where
    // it stands), straight segments at constant speed, linear, in dis / moveSpeed / speedMul
    // seconds: dis / moveSpeed of walk time at the time scale speedMul. `action` on arrival.
    // A walk still running is dropped without its action.
    void Move(std::span<const eng::Vector3> path, float dis, const Action& action);
    // Same state: nothing. Otherwise the eyes get a fresh idle value, then the state is stored
    // and "Walk" set; entering Wait sends CustomerWait.
    void ChangeState(CustomerState state);
    // Eye animator reset, "idleNum" = random 2..7.
    void RefreshEye();

    // For the workers: "Talking" on or off.
    void TalkOrder(bool show);
    // The bubble shows the icon of the ordered product.
    void OpenOrder();
    // The first ordered product of which some are not yet being fetched, with how many in
    // `count`; 0 when nothing is missing.
    int GetCanAddProdut(int& count) const;
    // `count` more of `productID` are being fetched.
    void WaitAddOrder(int productID, int count);
    // Hand-over of `count` of `productID`; when nothing is left to deliver the order is
    // complete: bubble hidden, counter point freed, moved to the leaving list, CustomerComplete
    // sent with this customer, and the leaving routine started. A customer completes once: a
    // hand-over after that is logged and changes nothing.
    void AddOrder(int productID, int count);

    // The bubble at defaultUIPos + offset facing the camera, shown or hidden, animated or not
    // (pop to 1.1 then 1, or shrink to 0, of its template scale).
    void ShowOrder(bool show, const eng::Vector3& offset, bool isOrder = true, bool anim = true);
    // Exactly the item for `productID` active (0: none); with time > 0 a newly active item pops
    // in over `time` seconds.
    void ShowItem(int productID, float time = 0);
    // The leaving routine: "Carry", the bag pops in (0.25 s), wait 0.25 s, Leave(), wait 2 s,
    // the bubble hidden if still shown.
    eng::Routine DelayLoadItem(int productID);

    CustomerAreaView* areaView = nullptr;
    CustomerPoint* targetPoint = nullptr;
    eng::Tween tweener;
    float moveSpeed = 1.25f;
    float rotationSpeed = 3;
    CustomerState state = CustomerState::Idle;
    // Product id -> how many are still to be delivered / being fetched, in insertion order.
    std::vector<std::pair<int, int>> orderDic;
    std::vector<std::pair<int, int>> waitAddDic;
    eng::Tween tweenerUI;
    eng::GameObject* uiGo = nullptr;
    eng::Vector3 defaultUIPos{};
    eng::Image* imgOrder = nullptr;
    std::vector<eng::Transform*> itemList;
    eng::Animator* m_anim = nullptr;
    float animSpeed = 1.5f;
    eng::Animator* animEye = nullptr;
    float speedMul = 1;
    eng::RoutineHandle coDelayLoadItem;
    // The look shown (from 1), 0 when the template has no looks.
    int look = 0;
    int lookCount() const { return lookCount_; }

protected:
    // Walk and Leave: turn towards the path just ahead; the bubble faces the camera.
    void Update() override;

private:
    // Arrival actions of the two walks.
    void OnArrived();
    void OnLeft();
    // Completion of the walk tween: forgets it, then runs the walk's arrival action.
    void OnWalkDone();
    // Completions of the bubble's pop-in and shrink.
    void OnBubbleDone();
    void OnBubbleHidden();
    // A bool of the body animator (none: nothing).
    void SetBody(std::string_view name, bool value);
    // How many of `productID` workers are fetching.
    int WaitingFor(int productID) const;
    static void FaceCamera(eng::Transform* tr);

    bool found_ = false;
    // Every "look_<n>" object with its n, found once; the largest n.
    std::vector<std::pair<int, eng::GameObject*>> lookParts_;
    int lookCount_ = 0;
    // The bubble's template scale: "scale 1" of the bubble animations.
    eng::Vector3 defaultUIScale_{1.0f};
    // Set when the order completes, so that a second hand-over changes nothing.
    bool served_ = false;
    Action walkAction_;
    // The carried items' template scales and the running pop-in of one of them.
    std::vector<eng::Vector3> itemScales_;
    eng::Tween itemTween_;
};
