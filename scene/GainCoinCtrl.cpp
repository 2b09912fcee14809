#include "scene/GainCoinCtrl.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/UiSystem.h"
#include "framework/ObjectPool.h"

namespace {
GainCoinCtrl::CoinFlyer s_flyer;
bool s_missingLogged = false;
}  // namespace

void GainCoinCtrl::SetFlyer(const CoinFlyer& flyer) {
    s_flyer = flyer;
    s_missingLogged = false;
}

const GainCoinCtrl::CoinFlyer& GainCoinCtrl::Flyer() {
    return s_flyer;
}

void GainCoinCtrl::ShowFlyEffect(const eng::Vector3& start, const eng::Vector3& final, int count,
                                 float radius, std::string_view iconStr) {
    if (!s_flyer.flyParent || !s_flyer.launch) {
        if (!s_missingLogged)
            eng::Log::Warning("GainCoinCtrl ShowFlyEffect: no coin flyer installed");
        s_missingLogged = true;
        return;
    }
    eng::Transform* parent = s_flyer.flyParent();
    if (!parent) return;
    const eng::Vector3 target(final.x, final.y, start.z);
    for (int i = 0; i < count; ++i) {
        eng::GameObject* coin = ObjectPool::Instance().Get("Particle", "FxFly", parent);
        if (!coin) return;  // no template: logged by the pool
        s_flyer.launch(coin, iconStr, start, target, radius);
    }
}

void GainCoinCtrl::Prefill(std::string_view iconStr) {
    if (!s_flyer.flyParent || !s_flyer.prepare) return;
    eng::Transform* parent = s_flyer.flyParent();
    if (!parent) return;
    std::array<eng::GameObject*, kMostCoins> coins{};
    int taken = 0;
    for (; taken < kMostCoins; ++taken) {
        eng::GameObject* coin = ObjectPool::Instance().Get("Particle", "FxFly", parent);
        if (!coin) break;  // no template: logged by the pool
        s_flyer.prepare(coin, iconStr);
        coins[taken] = coin;
    }
    if (taken == 0) return;
    // Laid out once while shown, as the first frame of a burst would.
    eng::UiSystem::UpdateCanvases();
    // Back where a landed coin goes: hidden under the fly parent.
    for (int i = 0; i < taken; ++i) ObjectPool::Instance().Recycle(coins[i]);
}
