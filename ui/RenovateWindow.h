#pragma once
// The renovation offer: the next world's icon and name, what is still missing ("Upgrade all
// grill to level {0} first!"), its unlock price, or "Coming soon" at the end of the chain, and
// the renovate button. The button is active only when every grill of the current world is at
// its maximum level, a next world exists and the balance covers its price; pressing it runs
// the purchase under the world mask (WorldMaskWindow), and this window closes under the cover.
// Refreshed on every opening; the button follows GoldChange, and a grill level bought while
// the window is open (ProductionUpgrade) refreshes the whole window.
#include <span>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class ProductionGroup;
class WorldInfo;

class RenovateWindow : public BaseWindowWrapper<RenovateWindow> {
    ENG_OBJECT(RenovateWindow, BaseWindowWrapper<RenovateWindow>)
public:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    // Texts (when there is a current world), completeness, then the button.
    void Refresh();
    // The greyed state of the button.
    void RefreshBtn();
    // GoldChange handler: the balance may now cover the price, or no longer.
    void GoldChange(std::span<const eng::Value> objs);
    // ProductionUpgrade handler: a grill level may complete the world.
    void ProductionUpgrade(std::span<const eng::Value> objs);

    void OnCloseClick();
    void OnRenovateClick();
    // Run by the world mask while the scene is covered: buys the next world, then closes.
    void UnlockWolrd();

    // Whether the renovate button would renovate now.
    bool CanRenovate() const;

    eng::Button* btnClose = nullptr;
    eng::Button* btnRenovate = nullptr;
    eng::Image* imgRenovateUnactive = nullptr;
    eng::Text* txtRenovateCost = nullptr;
    eng::Text* txtRenovateLock = nullptr;
    eng::Text* txtDesc = nullptr;
    // The next world's picture and name; hidden at the end of the chain.
    eng::Image* imgWorld = nullptr;
    eng::Text* txtWorldName = nullptr;

    WorldInfo* curWorldInfo = nullptr;
    WorldInfo* nextWorldInfo = nullptr;
    ProductionGroup* productionGroup = nullptr;
    bool isComplete = false;

private:
    void RefreshWorld();
    std::string costText_;  // reused by the price label
};
