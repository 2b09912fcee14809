#include "scene/GainCoinCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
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
