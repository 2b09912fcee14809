#pragma once
// The seam between a station and its floating unlock/upgrade panel. The panel itself (the
// interface's ProductionUI) derives from this class; the interface installs a factory at
// start-up, before the world view is built, and each station asks it for its panel over the
// station's child "uiUpgradeGrave". Without a factory, or without that child, a station has no
// panel: it still shows its line, and the line is unlocked and levelled through the model.
//
// Every call comes from the station and its area on the main thread; the panel never outlives
// its station (the station owns it).
#include <memory>

#include "engine/core/Delegate.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class ProductionView;

class ProductionPanel {
public:
    using Factory = std::unique_ptr<ProductionPanel> (*)(ProductionView& view,
                                                         eng::GameObject* panelGo);
    using Action = eng::Delegate<void()>;

    virtual ~ProductionPanel() = default;

    // After the station has its line.
    virtual void SetData() = 0;
    // After any change of the station's level.
    virtual void Refresh() = 0;
    // After any change of the balance.
    virtual void RefreshCash() = 0;
    // Opens or closes the panel, animated or at once; `action` (may be unbound) runs when done.
    virtual void Show(bool show, bool anim, const Action& action) = 0;
    // Once per frame from the station area.
    virtual void OnUpdate() = 0;
    // The panel's unlock and upgrade buttons, where the tutorial tip points while the panel
    // is open; null when the panel has none.
    virtual eng::Transform* UnlockButton() const = 0;
    virtual eng::Transform* UpgradeButton() const = 0;

    // Installs the factory (null removes it). Later stations use it; existing ones keep theirs.
    static void SetFactory(Factory factory);
    static Factory GetFactory();
    // The panel over `panelGo` for `view`, or null when there is no factory or no object.
    static std::unique_ptr<ProductionPanel> Create(ProductionView& view, eng::GameObject* panelGo);
};
