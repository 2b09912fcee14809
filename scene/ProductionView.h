#pragma once
// One grill station, bound to one production line. It shows the grill once the line is
// unlocked (its effect after the grill's appearing clip), a carcass on the grill that is cut
// piece by piece, a hint marker when the next purchase is affordable, a one-time camera glide
// and tip towards the next station to unlock, and one table point per reached model step
// (points that become available during play first show a crate). Tapping the station opens
// its panel.
//
// Children of the station object: "uiUpgradeGrave" (the panel), "Model" whose first child is
// the grill parent with "Root/grill" (animator: trigger "Cut", clip "bovines grill"),
// "Root/grill/animal" (the carcass models), "Root/fx" and "Root/upgrade"; "Root" whose children
// are the table points. A missing child is logged once with its path and skipped.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng
class ProductionAreaView;
class ProductionInfo;
class ProductionPoint;
class ProductionPanel;
class CheckClickProxy;

class ProductionView {
public:
    ProductionView(ProductionAreaView* areaView, eng::GameObject* itemGO);
    ~ProductionView();
    ProductionView(const ProductionView&) = delete;
    ProductionView& operator=(const ProductionView&) = delete;

    // Binds `info`: the tap (UpAsButton), the panel's SetData, every table point's SetData,
    // the carcass model, the station shown; the unlock hint is armed unless product id 1.
    void SetData(ProductionInfo* info);
    // Unbinds: info none, the tap removed, every table point cleared and the list emptied, the
    // station hidden.
    void ClearData();
    // The panel's Refresh; then (with a line) table point i shown when the model step >= i,
    // the grill (and its effect, at once when isInit, else after the grill clip) once
    // unlocked, and RefreshCash().
    void Refresh(bool isInit = false);
    // The panel's RefreshCash; the hint marker; the one-time unlock hint (camera glide to the
    // station and the scene tip) when the line can be unlocked and the previous line is.
    void RefreshCash();
    // The tap: the area opens (or closes) this station's panel; the unlock hint's tip hides.
    void ClickCallback();
    // The first table point that can be used, or null.
    ProductionPoint* GetCanUsePoint();
    // The station pulses: scale 1 -> 1.1 in 0.2 s -> 1 in 0.2 s (a running pulse restarts).
    void PlayModelScale();
    // The level-up effect on every table point.
    void PlayUpgradeFx();
    // Exactly the carcass model curShowModelID shown; unless inAnim the carcass tween stops
    // and the carcass scale is 1.
    void RefreshAnimalModel(bool inAnim = false);
    // One cut done: the next carcass model and the grill's "Cut", or after the last one a
    // fresh carcass (shrink to 0 in 0.25 s, model 0, grow to 1 in 0.25 s).
    void CurAnimalSteak();
    // Where the tutorial tip points: with the panel open, its unlock button (step 0) or
    // upgrade button (step 2); otherwise the station's own position.
    eng::Vector3 GetGuidePos() const;

    ProductionAreaView* areaView = nullptr;
    eng::GameObject* ItemGO = nullptr;
    ProductionInfo* info = nullptr;
    CheckClickProxy* CheckClick = nullptr;
    // Null when the interface installed no panel factory or the station has no panel object.
    std::unique_ptr<ProductionPanel> productionUI;
    eng::Transform* modelTr = nullptr;
    eng::Transform* grillParent = nullptr;
    eng::Transform* grillTr = nullptr;
    eng::Animator* animGrill = nullptr;
    float grillAnimTime = 0;
    eng::Transform* fxTr = nullptr;
    eng::Transform* upgradeTip = nullptr;
    std::vector<std::unique_ptr<ProductionPoint>> pointList;
    int curShowModelID = 0;
    eng::Transform* animalParent = nullptr;
    std::vector<eng::Transform*> animalModelList;
    bool canShowUnlockTip = false;
    bool isShowUnlockTip = false;
    eng::Tween tweenerModelScale;
    eng::Tween tweenerAnimal;

private:
    // The grill's effect appears (the one-shot timer after the grill clip).
    void ShowGrillFx();
    // The carcass has shrunk: model 0 and grow back.
    void OnAnimalShrunk();
};
