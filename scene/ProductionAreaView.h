#pragma once
// The current world's grill stations: one ProductionView per child of "Productions", bound in
// child order to the world's production lines in table order (stations beyond the lines stay
// hidden, lines beyond the stations are ignored). It opens and closes the station panels (at
// most one open), passes balance changes and level-ups to the stations, answers the dispatch's
// question "which table point can cook this product", and holds the tutorial's station hooks.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Value.h"
#include "scene/BaseAreaView.h"

class ProductionGroup;
class ProductionView;
class ProductionPoint;
class ProductionPanel;

class ProductionAreaView : public BaseAreaView {
public:
    // Builds one station per child of "Productions" (missing: logged, no stations).
    ProductionAreaView(WorldView* worldView, eng::GameObject* itemGO);
    ~ProductionAreaView() override;

    // productionGroup = the current world's lines; the i-th line to the i-th station, the
    // stations without a line cleared; then the base SetData. No group: every station cleared.
    void SetData() override;
    // Every station cleared, then the base ClearData.
    void ClearData() override;
    // Register / remove ProductionUpgrade.
    void InitMsg() override;
    void ClearMsg() override;
    // Every station's panel gets its per-frame update.
    void OnUpdate() override;
    // Every station's Refresh(isInit).
    void Refresh(bool isInit = false) override;

    // ProductionUpgrade [0] int product id: Refresh(false), then the stations of that product
    // play their level-up effect. A missing or non-int argument is logged and only refreshes.
    void ProductionUpgrade(std::span<const eng::Value> args);
    // Every station's RefreshCash().
    void RefreshCash();
    // Closes the open panel; opens `ui` unless it was the open one (a second tap closes it).
    // Nothing for a null panel.
    void OpenProductionUI(ProductionPanel* ui);
    // Closes the open panel (animated or at once) and forgets it.
    void HideCurProductionUI(bool anim = true);
    // A free visible table point of the first station whose line makes `productID`, or null.
    ProductionPoint* GetCanUsePoint(int productID);

    // The tutorial is at a station step (0 or 2).
    bool InGuide() const;
    // While InGuide(): the world view manager places the scene tip again.
    void CheckGuide();

    ProductionGroup* productionGroup = nullptr;
    std::vector<std::unique_ptr<ProductionView>> productionViews;
    ProductionPanel* curOpenProductionUI = nullptr;
};
