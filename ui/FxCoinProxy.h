#pragma once
// One flying coin of the coin burst (the behaviour on a pooled "Particle/FxFly" object under
// the interface's system canvas): it pops out from its start to a random point on a circle
// of the given radius, then flies in a straight line at constant speed to its target (the
// main screen's coin icon) and goes back to the pool. Install() hands the burst its flyer.
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {
class GameObject;
class Image;
class Transform;
}  // namespace eng

class FxCoinProxy : public eng::Behaviour {
    ENG_OBJECT(FxCoinProxy, eng::Behaviour)
public:
    // Shows the coin with the sprite `iconStr` of the atlas "UI".
    void Init(std::string_view iconStr = "Coin05");
    // Starts the flight: the pop-out to a random point `radius` away (none when 0), then
    // Collect.
    void Spawn(const eng::Vector3& spawnPos, const eng::Vector3& targetPos, float radius,
               float size = 1);
    // The straight flight to the target at `speed` world units per second, then Clear.
    void Collect();
    // Back to the pool.
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}

    // Installs the coin flyer of the scene's coin burst: the system canvas as the parent of
    // the coins, and this behaviour (added when missing) to ready and fly each one.
    static void Install();

    eng::Image* imgCoin = nullptr;
    eng::Vector3 spawnPos{0.0f};
    eng::Vector3 flyPos{0.0f};
    eng::Vector3 targetPos{0.0f};
    eng::Tween tweener;
    float speed = 10;

protected:
    void OnDestroy() override { tweener.Kill(); }

private:
    static eng::Transform* FlyParent();
    static void Prepare(eng::GameObject* coin, std::string_view iconStr);
    static void Launch(eng::GameObject* coin, std::string_view iconStr, const eng::Vector3& start,
                       const eng::Vector3& target, float radius);
};
