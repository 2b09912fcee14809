#pragma once
// The burst of coins that flies across the screen when free coins are collected. A scene
// singleton without state of its own: it takes `count` pooled "Particle/FxFly" objects, puts
// them under the interface's system canvas and hands each to the interface's coin flyer,
// which scatters and flies it and returns it to the pool.
//
// The flyer and the system canvas belong to the interface; it installs them with SetFlyer at
// start-up. Until then ShowFlyEffect logs once and spawns nothing (a coin without its flyer
// would never go back to the pool).
//
// A burst flies at most kMostCoins coins, and one burst is out at a time: a coin is back in
// the pool within a second and a half (a 0.375 s pop-out and a flight across the screen at
// ten units a second), and the only payout that bursts, the reward window's, needs the
// player to answer an offer first. Prefill makes that many coins up front.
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
        // Readies a coin as its launch would (the flyer behaviour added, Init(iconStr)) without
        // flying it.
        void (*prepare)(eng::GameObject* coin, std::string_view iconStr) = nullptr;
    };
    // The most coins one burst flies.
    static constexpr int kMostCoins = 15;
    static void SetFlyer(const CoinFlyer& flyer);
    static const CoinFlyer& Flyer();

    // `count` coins start in this frame from `start` towards (final.x, final.y, start.z),
    // scattered within `radius`, showing the sprite `iconStr` of the atlas "UI".
    void ShowFlyEffect(const eng::Vector3& start, const eng::Vector3& final, int count = 15,
                       float radius = 0.75f, std::string_view iconStr = "coin_02");
    // Takes and gives back coins until the pool holds kMostCoins of them, each readied and
    // laid out once under the fly parent as in flight, so that a burst makes no coin and finds
    // every coin's parts in place. Nothing without an installed flyer or its parent.
    static void Prefill(std::string_view iconStr = "coin_02");
};
