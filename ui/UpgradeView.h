#pragma once
// The behaviour of one row of the upgrade list: icon, title, description with the upgrade's
// amount, price and buy button. Added to a pooled row object on first use and kept with it;
// the list hands the row from item to item, so everything it shows comes from SetData.
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng
class UpgradeInfo;

class UpgradeView : public eng::Behaviour {
    ENG_OBJECT(UpgradeView, eng::Behaviour)
public:
    static constexpr const char* kCostOk = "#007C69";
    static constexpr const char* kCostNotOk = "#8086A9";

    // Finds the row's controls and listens to its buy button (once).
    void Init();
    // Shows `_info` on the row and shows the row.
    void SetData(UpgradeInfo* _info);
    // Hides the row.
    void ClearData();
    // Price text, its colour and the greyed state from the balance.
    void Refresh();
    // Buys the upgrade when it is for sale and affordable.
    void OnUpgradeClick();

    eng::Image* imgIcon = nullptr;
    eng::Text* txtTitle = nullptr;
    eng::Text* txtDesc = nullptr;
    eng::Button* btnUpgrade = nullptr;
    eng::Image* imgUpgradeUnactive = nullptr;
    eng::Text* txtCost = nullptr;
    UpgradeInfo* upgradeInfo = nullptr;

protected:
    void OnDestroy() override;

private:
    bool hasInit_ = false;
    std::string costText_;  // reused for every price
};
