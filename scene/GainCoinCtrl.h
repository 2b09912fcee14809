#pragma once
// The burst of coins that flies across the screen when free coins are collected. A scene
// singleton without state of its own: it takes `count` pooled "Particle/FxFly" objects, puts
// them under the interface's system canvas and hands each to the interface's coin flyer,
// which scatters and flies it and returns it to the pool.
//
// The flyer and the system canvas belong to the interface; it installs them with SetFlyer at
// start-up. Until then ShowFlyEffect logs once and spawns nothing (a coin without its flyer
// would never go back to the pool).
#include <string_view>

#include "engine/core/Math.h"
#include "framework/SingletonMonoBehavior.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class GainCoinCtrl : public SingletonMonoBehavior<GainCoinCtrl> {
    ENG_OBJECT(GainCoinCtrl, SingletonMonoBehavior<GainCoinCtrl>)
public:
    // What the interface provides: the parent of the flying coins (the system canvas's
    // transform; null means "not available now") and the start of one coin's flight (adds the
    // flyer behaviour if missing, Init(iconStr), Spawn(start, target, radius, 1)).
    struct CoinFlyer {
        eng::Transform* (*flyParent)() = nullptr;
        void (*launch)(eng::GameObject* coin, std::string_view iconStr, const eng::Vector3& start,
                       const eng::Vector3& target, float radius) = nullptr;
    };
    static void SetFlyer(const CoinFlyer& flyer);
    static const CoinFlyer& Flyer();

    // `count` coins start in this frame from `start` towards (final.x, final.y, start.z),
    // scattered within `radius`, showing the sprite `iconStr` of the atlas "UI".
    void ShowFlyEffect(const eng::Vector3& start, const eng::Vector3& final, int count = 15,
                       float radius = 0.75f, std::string_view iconStr = "coin_02");
};
