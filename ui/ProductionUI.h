#pragma once
// The floating panel of one grill station, drawn in the world above the station by the world
// camera. Before the line is bought it shows the unlock price and an unlock button; afterwards
// the line's name, level, pay per product, production time, a bar with step stars towards the
// next profit step, and the upgrade price (or the maximum mark) on an upgrade button. Two
// badges pop up when a new profit step or a new grill model is reached. The station creates,
// feeds, opens and closes it; the panel buys levels through the line's model.
//
// Child paths below the panel's object: "Canvas" (world-space canvas), "Canvas/Root" (scaled
// in and out), "Canvas/Root/UnlockPanel" and "Canvas/Root/UpgradePanel" with their "bg/..."
// controls. A station whose panel object is empty gets the panel part "ui/Prefab/uiUpgradeGrave"
// (its root is the "Canvas") cloned into it.
//
// An open panel is kept whole on screen: where the camera's pan or zoom would put part of it
// beyond a screen edge (the outer stations seen close up), its canvas slides along its own
// plane just far enough to fit, and back over its station as soon as the view allows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "scene/ProductionPanel.h"
#include "ui/StepStarView.h"
#include "ui/StepUpTipView.h"

namespace eng {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
class ProductionView;
class ProductionInfo;

class ProductionUI : public ProductionPanel {
public:
    // The panel part cloned into an empty panel object.
    static constexpr const char* kPanelPart = "uiUpgradeGrave";
    static constexpr float kPopTime = 0.25f;

    // Finds the controls, points the canvas at the world camera, adds the button listeners,
    // makes the step stars and the two badges.
    ProductionUI(ProductionView& view, eng::GameObject* itemGO);
    ~ProductionUI() override;

    // The factory the stations use (installed by InstallFactory).
    static std::unique_ptr<ProductionPanel> Create(ProductionView& view, eng::GameObject* panelGo);
    static void InstallFactory();

    void SetData() override;
    void Refresh() override;
    void RefreshCash() override;
    void Show(bool show, bool anim, const Action& action) override;
    void OnUpdate() override;
    eng::Transform* UnlockButton() const override;
    eng::Transform* UpgradeButton() const override;

    void OnUnlockClick();
    void OnUpgradeClick();

    ProductionView* view = nullptr;
    eng::GameObject* ItemGO = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::Transform* rootTr = nullptr;
    eng::Transform* unlockPanel = nullptr;
    eng::Ref<eng::Button> btnUnlock;
    eng::Image* imgUnlockUnactive = nullptr;
    eng::Text* txtUnlockCost = nullptr;
    eng::Transform* upgradePenal = nullptr;
    eng::Text* txtLv = nullptr;
    eng::Text* txtName = nullptr;
    eng::Text* txtGain = nullptr;
    eng::Text* txtTime = nullptr;
    eng::Text* txtUpgradeCost = nullptr;
    eng::Text* txtMax = nullptr;
    eng::Image* imgPercentFill = nullptr;
    eng::Image* imgUpgradeUnactive = nullptr;
    eng::Ref<eng::Button> btnUpgrade;
    std::vector<StepStarView> starList;
    std::unique_ptr<StepUpTipView> profitUpTip;
    std::unique_ptr<StepUpTipView> graveUpTip;
    int curStep = 0;
    bool inShow = false;
    eng::Tween tweenerUpgrade;
    eng::Tween tweener;

private:
    ProductionInfo* Info() const;
    void SetAmount(eng::Text* text, double value);
    // Places the shown stars evenly, centred on the star row.
    void LayoutStars();
    void ShowDone();
    void HideDone();
    // Slides the canvas of an open panel so that all of it is drawn inside the screen.
    void KeepOnScreen();

    Action pendingAction_;
    eng::Vector3 canvasHome_{0.0f};  // the canvas's authored local position
    std::string numberText_;         // reused for every amount
};
