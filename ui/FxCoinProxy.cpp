/*
 * Flies one pooled coin as a chain of tween callbacks: Spawn starts the pop-out, its end calls
 * Collect, and the end of that flight calls Clear, which recycles the object. The tweener field
 * holds whichever leg is running, so each step kills it before going on. Launch is the way in from
 * the coin burst and runs Init before Spawn.
 */
#include "ui/FxCoinProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "framework/ObjectPool.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "scene/GainCoinCtrl.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace {
// Seconds of the pop-out per world unit it covers.
constexpr float kPopTimePerUnit = 0.5f;
}  // namespace

void FxCoinProxy::Init(std::string_view iconStr) {
    // The image is looked up once and kept, so a coin reused from the pool skips the search.
    if (!imgCoin) imgCoin = Util::GetChildControl<eng::Image>(transform(), "imgIcon");
    Util::SetSprite(imgCoin, iconStr, "UI");
    Util::SetExpandActive(gameObject(), true);
}

void FxCoinProxy::Spawn(const eng::Vector3& _spawnPos, const eng::Vector3& _targetPos, float radius,
                        float size) {
    transform()->SetPosition(_spawnPos);
    spawnPos = _spawnPos;
    targetPos = _targetPos;
    transform()->SetLocalScale(eng::Vector3(size));
    flyPos = spawnPos;
    if (radius != 0) {
        // The point straight above the start is turned around it by a random angle; radius 0
        // leaves flyPos at the start, a pop-out of no length.
        const eng::Vector3 above(spawnPos.x, spawnPos.y + radius, spawnPos.z);
        const int angle = ToolMgr::Instance().RangeWithMax(0, 360);
        flyPos = ToolMgr::GetRotPos(above, spawnPos, static_cast<float>(angle), false);
    }
    tweener.Kill();
    // A radius of 2 gives a pop-out of 2 * 0.5 = 1 second.
    tweener = eng::Tweens()
                  .Move(transform(), flyPos, glm::length(flyPos - spawnPos) * kPopTimePerUnit)
                  .OnComplete({this, &FxCoinProxy::Collect});
}

void FxCoinProxy::Collect() {
    tweener.Kill();
    // Measured from where the coin is now: 25 units at speed 10 take 2.5 seconds. A speed of 0 or
    // less gives duration 0 instead of a division by zero.
    const float distance = glm::length(targetPos - transform()->position());
    tweener = eng::Tweens()
                  .Move(transform(), targetPos, speed > 0 ? distance / speed : 0.0f)
                  .SetEase(eng::Ease::Linear)
                  .OnComplete({this, &FxCoinProxy::Clear});
}

void FxCoinProxy::Clear() {
    tweener.Kill();
    tweener = eng::Tween();
    ObjectPool::Instance().Recycle(gameObject());
}

void FxCoinProxy::Install() {
    GainCoinCtrl::SetFlyer({&FxCoinProxy::FlyParent, &FxCoinProxy::Launch, &FxCoinProxy::Prepare});
}

eng::Transform* FxCoinProxy::FlyParent() {
    UIRootTwoD* root = WindowMgr::Instance().EnsureRoot();
    return root ? root->systemCanvas : nullptr;
}

void FxCoinProxy::Prepare(eng::GameObject* coin, std::string_view iconStr) {
    if (FxCoinProxy* proxy = Util::AddMissingComponent<FxCoinProxy>(coin)) proxy->Init(iconStr);
}

void FxCoinProxy::Launch(eng::GameObject* coin, std::string_view iconStr, const eng::Vector3& start,
                         const eng::Vector3& target, float radius) {
    FxCoinProxy* proxy = Util::AddMissingComponent<FxCoinProxy>(coin);
    if (!proxy) return;
    proxy->Init(iconStr);
    proxy->Spawn(start, target, radius, 1);
}
