#pragma once
// The upgrade list: every upgrade of the current world still for sale (more cooks, faster
// cooks, more customers, faster and more profitable grills), one row each with icon, title,
// description, price and buy button, in a recycling scroll list so only the rows near the
// visible area hold a row object. Opened from the main screen's upgrade button, closed with
// its close button or a tap beside it. In the tutorial's customer step a finger points at the
// first affordable customer upgrade.
//
// Child paths: "Root/black/bg/btnClose", "Root/black/bg/txtAllUpgrade" (shown when nothing is
// left to buy), "Root/black/bg/Scroll" (scroll view with the list behaviour),
// "Root/black/bg/Scroll/List/bgList" (the row template, hidden; when the template has none the
// row part "ui/Prefab/UpgradeCell" is cloned there), "Finger". The list behaviour is added to
// the scroll view when the template does not carry it, so the window needs no registration
// beyond its own class.
#include <vector>

#include "engine/core/Value.h"
#include "engine/routine/Routine.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Text;
class Transform;
}  // namespace eng
class UpgradeInfo;
class UpgradeView;
class ZunUILoopList;

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
    ENG_OBJECT(UpgradeWindow, BaseWindowWrapper<UpgradeWindow>)
public:
    // Makes the window and its list behaviours known to templates.
    static void RegisterComponents();

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    // With `refreshInfo` the shown upgrades are taken again from the current world; the rows
    // are refilled in every case.
    void RefreshList(bool refreshInfo = false);
    // One frame after opening: the rows are refilled once the list has its layout.
    eng::Routine DelayOpen();
    void GoldChange(std::span<const eng::Value> args);
    void UpgradeRefresh(std::span<const eng::Value> args);
    void GuideChange(std::span<const eng::Value> args);
    void OnCloseClick();
    // Fills the row object `tr` with item `cellID`.
    void LoopListUpdate(eng::Transform* tr, int cellID);
    // The tutorial is at its customer-upgrade step.
    bool InGuide() const;
    // Points the finger at the first shown affordable customer upgrade, or hides it.
    void CheckGuide();

    eng::Button* btnClose = nullptr;
    eng::Text* txtComplete = nullptr;
    ::ZunUILoopList* ZunUILoopList = nullptr;
    eng::Transform* viewPrefab = nullptr;
    std::vector<UpgradeInfo*> infoList;
    eng::Transform* guideFingerTr = nullptr;
    std::vector<UpgradeView*> curShowList;
    eng::RoutineHandle coDelayOpen;

private:
    // The list scrolled: rows may have changed hands under the finger.
    void ScrollChanged(eng::Vector2 pos);

    bool guideDirty_ = false;
};
