#pragma once
// The workers of the current world and the dispatch that gives them jobs. It keeps one worker
// per bought worker upgrade plus one, on the grid of "layout" (cells 1 apart along x and z),
// applies the speed boost to them, and sends the closest free worker to take a waiting
// customer's order or to fetch a missing product for an open order when a table point of its
// station is free. The dispatch runs on CustomerWait, on ProductionUnlock and whenever a worker
// becomes idle or leaves a table point; there is no polling.
//
// orderCanUseDic holds the customers whose order is being handled, in the order they entered:
// false while a worker takes the order or fetches for it, true while it is open for fetching;
// an entry is removed on CustomerComplete, and also when its customer is no longer at or on its
// way to the counter (it went back to the pool without completing), so no worker is sent for
// a customer who is gone.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "scene/BaseAreaView.h"

class ProductionAreaView;
class CustomerAreaView;
class ResLayoutProxy;
class CashierView;
class CustomerView;

class CashierAreaView : public BaseAreaView {
public:
    // Builds the grid over the child "layout" (missing: logged; every worker then stands at
    // the area's origin).
    CashierAreaView(WorldView* worldView, eng::GameObject* itemGO);
    ~CashierAreaView() override;

    // The production and customer areas linked from the current world view, the speed boost
    // read, then the base SetData.
    void SetData() override;
    // Every worker recycled, the roster and the orders emptied, then the base ClearData.
    void ClearData() override;
    // Register / remove CustomerWait, CustomerComplete and ProductionUnlock.
    void InitMsg() override;
    void ClearMsg() override;
    // The roster: workers up to the bought count + 1 are added (in their grave unless isInit)
    // and every worker is re-timed. Workers are never removed.
    void Refresh(bool isInit = false) override;

    // speedMul = 2 while the speed boost runs, else 1; every worker re-timed.
    void RefreshSpeedMul();
    // CustomerWait: CheckWaitCustomer().
    void CustomerWait(std::span<const eng::Value> args);
    // CustomerComplete [0] the CustomerView: its entry removed (none: nothing).
    void CustomerComplete(std::span<const eng::Value> args);
    // ProductionUnlock: CheckProductionPoint().
    void ProductionUnlock(std::span<const eng::Value> args);

    // Sends a worker (`cashier`, or the closest free one) to the first waiting customer whose
    // order nobody took yet; true if one was sent. At most one per call.
    bool CheckWaitCustomer(CashierView* cashier = nullptr);
    // Sends a worker (`cashier`, or the closest free one to the table point) to fetch the first
    // missing product of the first open order whose station has a free table point; the
    // table point is reserved and the order closed before the worker goes. At most one.
    void CheckProductionPoint(CashierView* cashier = nullptr);
    // Among the free workers the one nearest `pos` (straight line); on a tie the earlier one.
    CashierView* GetClosestCashier(const eng::Vector3& pos) const;
    // The order of `view` closed (use true) or opened (use false) for fetching; a customer
    // without an entry is left out.
    void UseOrder(CustomerView* view, bool use);
    // Whether `view`'s order is being handled here: it has an entry and (with a customer area)
    // still stands at or walks to the counter.
    bool HasOrder(CustomerView* view);
    // Local position (in the area's frame) of worker place `index`.
    eng::Vector3 GetLayoutPos(int index) const;

    ProductionAreaView* productionAreaView = nullptr;
    CustomerAreaView* customerAreaView = nullptr;
    std::unique_ptr<ResLayoutProxy> Layout;
    eng::Vector3 layoutOffset{1, 0, 1};
    std::vector<CashierView*> cashierViews;
    // (customer, open for fetching), in the order entered.
    std::vector<std::pair<CustomerView*, bool>> orderCanUseDic;
    float speedMul = 1;

private:
    std::pair<CustomerView*, bool>* FindOrder(CustomerView* view);
    // The customer still stands at or walks to the counter (always, without a customer area).
    bool AtCounter(const CustomerView* view) const;
    // Entries whose customer is not at the counter any more are removed.
    void DropStaleOrders();
};
