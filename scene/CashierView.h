#pragma once
// One worker (a behaviour on each pooled "Cashier/Cashier" object): climbs out of its grave
// when the player taps it, takes customers' orders, cuts meat at a station, cooks it on a
// reserved table point, carries the boxed product to the customer and collects the pay. A
// state machine (CashierState) advanced once per frame with float timers that run at the
// area's speed multiplier (the idle-to-sleep timer excepted); it walks on the world's
// navigation mesh and reacts to the events of its own body animation. The cashier area decides
// which worker gets which job; this class is what one worker does with it.
//
// One fetch job with nothing in hand: Walk to the station -> Work (cut) -> Wait 0.75 s -> Idle
// (cut product in hand) -> Walk to the table point -> Work (cook) -> Wait 0.75 s -> Idle (box
// in hand, table point freed) -> Walk to the customer -> Idle (paid: gain x income boost).
// Taking an order: Walk to the customer -> Wait 2 s (talking) -> Idle (order bubble opens).
// A worker keeps targetCustomer from dispatch until the hand-over, so it is not dispatched
// again in between. A job whose customer is no longer served (the area dropped its order) is
// abandoned at the next step: the table point is freed, nothing is handed over or paid, and
// the worker is free again. A walk ends on arrival within 0.05 or, when the agent cannot get
// that close (no floor, no way), where the agent's walk ended.
//
// Children: "waiter/player" (body animator: bools "Walk", "Carry", "Cutting", "Cooking",
// floats "WalkSpeed", "WorkSpeed", clip "cut"; AnimEvent with "Cut", "DigOut", "CarryOut",
// "CarryEnd"), "waiter/Progress bar" with "fillbg", "fillbg/fill", "txtGain", "waiter/sleep"
// (particles); a NavMeshAgent on the worker object. The template sets `itemsParent` (with
// "Knife", "SteakBox" and the carried products, the k-th other child for product id k + 1),
// `seasoningTr` and `animEye` (int "idleNum").
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "scene/CashierState.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class NavMeshAgent;
class ParticleSystem;
class Text;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace eng
class CashierAreaView;
class CustomerView;
class ProductionPoint;
class BoxOpenProxy;
class AnimEvent;

class CashierView : public eng::Behaviour {
    ENG_OBJECT(CashierView, eng::Behaviour)
public:
    using Action = eng::Delegate<void()>;
    static void Reflect(eng::TypeBuilder<CashierView>& t);

    // Prepares the worker at its current world position (its home): children found on the
    // first call only; timers, items, bar and particles reset; then InGrave if `isNew`, else
    // Born.
    void Init(CashierAreaView* areaView, bool isNew = false);
    // Re-times from the area's multiplier and the worker speed upgrades: body animator speed,
    // "WalkSpeed", walking speed (1.25 x factor) and turning rate (8 x factor).
    void Refresh();
    // Stops the turn, drops the job, Idle set directly, the grave recycled, back to the pool
    // (parent kept).
    void Recycle();
    // Not in the grave, not being born, and no customer's job.
    bool CanUse() const;
    // Walk to 1.5 in front of the customer (-z), turn to face +z, then take its order (nothing
    // in hand) or hand the product over and get paid.
    void ToCustomer(CustomerView* customer);
    // Walk to the station (nothing in hand) or the table point (cut product in hand), turn to
    // face it, then cut or cook there for the line's time per product.
    void ToProduction(CustomerView* customer, ProductionPoint* point);
    // Same state: nothing. Otherwise the state's common work (eyes, bar, sleep particles) and
    // its entry actions; `hidePercent` keeps the bar hidden in Wait.
    void ChangeState(CashierState state, bool hidePercent = false);
    // Walks to the navigation-mesh point nearest `targetPos` (within 1.0; else unchanged);
    // `action` on arrival within 0.05, replacing any earlier one.
    void Move(const eng::Vector3& targetPos, const Action& action);
    // Carried product k shown exactly when show, k + 1 = curProductID and not showBox; the
    // steak box exactly when show and showBox.
    void ShowItems(bool show = true, bool showBox = false);
    // Eye animator reset and "idleNum" = random 2..12.
    void RefreshEye();
    // The body's animation events ("Cut", "DigOut", "CarryOut", "CarryEnd"; others ignored).
    void AnimEvent(std::string_view eventStr);
    // The grave was tapped: shown, re-timed, Born; an interstitial unless in the tutorial or
    // the first bought worker of the first world.
    void BoxOpenClick();
    // The grave shrinks (0.25 s) and goes back to the pool.
    void RecycleBoxOpen();

    CashierAreaView* areaView = nullptr;
    eng::Vector3 spawnPos{};
    eng::Tween tweener;
    float moveSpeed = 1.25f;
    float rotationSpeed = 4;
    CashierState state = CashierState::InGrave;
    eng::Ref<CustomerView> targetCustomer;
    float curTime = 0;
    float waitTime = 1;
    eng::Animator* m_anim = nullptr;
    ::AnimEvent* animEvent = nullptr;
    float animSpeed = 1.25f;
    eng::GameObject* uiGo = nullptr;
    eng::Transform* percentTr = nullptr;
    eng::Image* imgPercentFill = nullptr;
    eng::Text* txtGain = nullptr;
    ProductionPoint* productionPoint = nullptr;
    int curProductID = 0;
    double gain = 0;
    eng::Transform* itemsParent = nullptr;
    eng::Transform* knifeTr = nullptr;
    eng::Transform* steakBoxTr = nullptr;
    eng::Transform* seasoningTr = nullptr;
    std::vector<eng::Transform*> itemList;
    float curWorkTime = 0;
    float animCutTime = 1;
    float workSpeed = 1;
    eng::ParticleSystem* psSleep = nullptr;
    eng::Animator* animEye = nullptr;
    eng::NavMeshAgent* m_agent = nullptr;
    float speedMul = 1;
    float sleepTime = 3;
    eng::Ref<BoxOpenProxy> boxOpen;
    eng::Vector3 walkTargetPos{};
    Action walkCompleteAction;

protected:
    // The per-frame work of the current state; the bar faces the camera while shown.
    void Update() override;

private:
    // The idle decision, run on every entry into Idle.
    void IdleDecision();
    // Arrival actions: at the stand point in front of the customer or the station/table
    // (start the turn), after the turn, and at home.
    void OnReachCustomer();
    void OnTurnedToCustomer();
    void OnReachProduction();
    void OnTurnedToProduction();
    void OnReachHome();
    // The turn-in-place to Euler (0, angle, 0) in 0.25 / speedMul s, then `done`.
    void TurnTo(float angle, const Action& done);
    // The grave has shrunk away.
    void OnBoxShrunk();
    // The grave back to the pool at once (its tween stopped) and forgotten.
    void ReturnBoxToPool();
    // The born tween has ended.
    void OnBornTweenDone();
    // The cooked box in hand: the gain label pops up, the table point is freed, the walk to
    // the customer starts and the fetch dispatch runs for the freed point.
    void CarryToCustomer();
    // The customer of the job is still being served by the area (its order is listed).
    bool TargetServed() const;
    // Drops the current job: the table point freed, nothing in hand, no customer.
    void DropJob();
    // Walk arrival: the agent within 0.05 of the target, or its walk over.
    bool WalkArrived() const;
    // The bar object faces the camera.
    void FaceBarToCamera();

    bool found_ = false;
    bool boxed_ = false;      // the cooked product is boxed in hand
    bool recycling_ = false;  // inside Recycle: the grave goes back at once
    float facingAngle_ = 0;   // the turn at the end of the current walk
    eng::Vector3 homePos_{};  // spawnPos on the floor: where the walk home ends
    eng::Tween bornTween_;
    eng::Tween gainTween_;
    std::string gainText_;
};
