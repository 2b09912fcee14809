/*
 * Flies the bonus chest through its visit and hands its offer to the reward window. Show picks the
 * offer and calls Reset, whose entry move ends in RepeMove; that method then schedules itself
 * again through coDelay. The visit ends by a tap, by Recycle or by the time limit in Update, and
 * each of these first calls StopAnim so that no pending hop pulls the chest back. Init must run
 * before Show, since it collects the button and the models.
 */
#include "ui/FlyRewardProxy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "ui/ADRewardWindow.h"

namespace {
// Seconds of income per second a free-coin chest pays.
constexpr double kFreeCoinSeconds = 300;
// These names must match children of "Button/fly", because Show activates the model by comparing
// names.
constexpr const char* kFreeCoinModel = "Bonus_3";
constexpr const char* kSpeedBoostModel = "Bonus_2";
}  // namespace

void FlyRewardProxy::Init() {
    // A second run would add offsetPos to the positions again and register the click twice.
    if (hasInit_) return;
    hasInit_ = true;
    btnReward = Util::GetChildControl<eng::Button>(transform(), "Button");
    rewardModelList.clear();
    if (eng::Transform* fly = transform()->Find("Button/fly")) {
        for (int i = 0; i < fly->childCount(); ++i) rewardModelList.push_back(fly->GetChild(i));
    }
    Hide();
    spawnPos += offsetPos;
    repePos += offsetPos;
    for (eng::Vector3& p : posList) p += offsetPos;
    InitMsg();
}

void FlyRewardProxy::InitMsg() {
    if (btnReward) btnReward->onClick.Add(this, &FlyRewardProxy::OnRewardClick);
}

void FlyRewardProxy::ClearMsg() {
    if (btnReward) btnReward->onClick.Remove(this, &FlyRewardProxy::OnRewardClick);
}

// Leaves no tween, delayed call or click that could still call into the destroyed object.
void FlyRewardProxy::OnDestroy() {
    StopAnim();
    ClearMsg();
}

void FlyRewardProxy::Show() {
    const double income = BattleMgr::Instance().secondIncome;
    if (income <= 0) return;
    inFly = true;
    // The speed boost stands last, so lowering count to 1 takes it out of the draw; the upper
    // bound of Range is exclusive.
    ADRewardType candidates[2] = {ADRewardType::FreeCoin, ADRewardType::SpeedBoost};
    int count = 2;
    const ADRewardInfo* speed = ADRewardMgr::Instance().GetInfo(ADRewardType::SpeedBoost);
    if (speed && speed->state == ADRewardState::InUse) count = 1;
    curRewardType = candidates[ToolMgr::Instance().Range(0, count)];
    const char* model = kSpeedBoostModel;
    if (curRewardType == ADRewardType::FreeCoin) {
        // An income of 50 per second makes an offer of 15000 coins.
        reward = income * kFreeCoinSeconds;
        model = kFreeCoinModel;
    }
    for (eng::Transform* m : rewardModelList)
        Util::SetExpandActive(m->gameObject(), m->gameObject()->name() == model);
    Util::SetExpandActive(gameObject(), true);
    Reset();
}

void FlyRewardProxy::Reset() {
    RandomPos();
    isRecycle = false;
    transform()->SetPosition(spawnPos);
    // The time limit counts from here and so includes the entry flight.
    startTime = eng::Time::time();
    dir = 1;
    moveTW.Kill();
    moveTW = eng::Tweens()
                 .Move(transform(), repePos, kEnterTime)
                 .SetEase(eng::Ease::InOutQuad)
                 .OnComplete({this, &FlyRewardProxy::RepeMove});
}

void FlyRewardProxy::RandomPos() {
    // Distinct points: a draw differs from the current one within a few tries (bounded, so
    // a list of equal points cannot hang the frame).
    for (int tries = 0; tries < 64; ++tries) {
        // The current point is redrawn. With the default values repePos starts equal to the first
        // list entry, so the first entry flight goes to one of the other two. If all tries fail,
        // the point stays as it was.
        const eng::Vector3& p =
            posList[ToolMgr::Instance().Range(0, static_cast<int>(posList.size()))];
        if (p != repePos) {
            repePos = p;
            return;
        }
    }
}

void FlyRewardProxy::RepeMove() {
    RandomPos();
    // Reset sets dir to 1, so the first hop goes to the mirrored side: a drawn x of 2 becomes -2,
    // and the next hop uses +2 again.
    dir = -dir;
    GetMovePath(transform()->position(),
                eng::Vector3(repePos.x * static_cast<float>(dir), repePos.y, repePos.z), path_);
    repeTW.Kill();
    repeTW = eng::Tweens()
                 .Path(transform(), path_, ANIM_TIME, eng::PathType::CatmullRom, 10)
                 .SetEase(eng::Ease::InOutQuad);
    coDelay.Kill();
    // The delay runs from the start of the hop, so it covers flight and pause: with the entry of 2
    // s, hops begin at about 2, 9, 16 and 23 s.
    coDelay = eng::Tweens().DelayedCall(ANIM_TIME + WAIT_TIME, {this, &FlyRewardProxy::RepeMove});
}

void FlyRewardProxy::RecycleMove() {
    // dir still has the sign of the last hop, so the chest leaves on the side it is on: x is 4 or
    // -4 with the default spawnPos.
    GetMovePath(transform()->position(),
                eng::Vector3(spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z), path_);
    repeTW.Kill();
    repeTW = eng::Tweens()
                 .Path(transform(), path_, kEnterTime, eng::PathType::CatmullRom, 10)
                 .SetEase(eng::Ease::InOutQuad)
                 .OnComplete({this, &FlyRewardProxy::Hide});
}

void FlyRewardProxy::Recycle(bool anim) {
    inFly = false;
    // Keeps Update from starting a second exit.
    isRecycle = true;
    StopAnim();
    if (anim)
        RecycleMove();
    else
        Hide();
}

// Unlike KillAnim this also cancels the waiting hop, which would otherwise start a new path after
// the stop.
void FlyRewardProxy::StopAnim() {
    KillAnim();
    coDelay.Kill();
    coDelay = eng::Tween();
}

void FlyRewardProxy::KillAnim() {
    moveTW.Kill();
    moveTW = eng::Tween();
    repeTW.Kill();
    repeTW = eng::Tween();
}

// Also works while the chest is flying away: the exit path is killed and the offer still opens.
void FlyRewardProxy::OnRewardClick() {
    inFly = false;
    StopAnim();
    Hide();
    if (ADRewardWindow* window = ADRewardWindow::Instance())
        window->OpenWindow(curRewardType, reward);
}

void FlyRewardProxy::Hide() {
    Util::SetExpandActive(gameObject(), false);
}

void FlyRewardProxy::Update() {
    if (isRecycle || eng::Time::time() - startTime < REWARD_DISAPPEAR_TIME) return;
    inFly = false;
    isRecycle = true;
    StopAnim();
    RecycleMove();
}

float FlyRewardProxy::GetRamdomLength(int i) {
    eng::Random& random = eng::Random::Shared();
    return i % 2 == 1 ? random.Range(0.05f, 0.15f) : random.Range(-0.15f, -0.05f);
}

// From (2, 3) to (-2, -3) with 5 points, baseY is 3.6 and step is -0.8, so x runs 2, 1.2, 0.4,
// -0.4. The last point would be at -1.2 but is replaced by the end itself, which makes the final
// stretch twice as wide.
void FlyRewardProxy::GetMovePath(const eng::Vector3& start, const eng::Vector3& end,
                                 std::span<eng::Vector3> out) {
    const int n = static_cast<int>(out.size());
    if (n == 0) return;
    // Scales the height away from 0: 3 becomes 3.6, -3 becomes -3.6, and 0 stays.
    const float baseY = start.y * 1.2f;
    out[0] = eng::Vector3(start.x, baseY, start.z);
    const float step = (end.x - start.x) / static_cast<float>(n);
    for (int i = 1; i < n; ++i)
        out[i] = eng::Vector3(out[i - 1].x + step, baseY + GetRamdomLength(i), 100.0f);
    out[n - 1] = end;
}
