#pragma once
// The bonus chest of the main screen (the behaviour on its "FlyReward" child). Show makes it
// fly in from the side to a hover point and then hop between the hover points, mirrored left
// and right on alternate hops, one hop every 7 s. It offers free coins (300 s of the current
// income per second, model "Bonus_3") or the speed boost (model "Bonus_2", not offered while
// that boost runs); a tap hides it and opens the reward window with the offer. After 30 s it
// flies away by itself. Positions are world positions of the interface camera's space.
#include <array>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "model/ADRewardType.h"

namespace eng {
class Button;
class Transform;
}  // namespace eng

class FlyRewardProxy : public eng::Behaviour {
    ENG_OBJECT(FlyRewardProxy, eng::Behaviour)
public:
    static constexpr float ANIM_TIME = 4.0f;   // one hop
    static constexpr float WAIT_TIME = 3.0f;   // pause after a hop
    static constexpr float kEnterTime = 2.0f;  // the entry move and the exit path
    static constexpr int kPathPoints = 5;

    // Finds the button and the chest models, hides the chest, shifts every position by
    // offsetPos and listens to the button.
    void Init();
    // With income per second above 0: picks an offer, shows its model and flies in; with none
    // nothing happens.
    void Show();
    // The chest leaves: along its exit path when `anim`, else it vanishes at once.
    void Recycle(bool anim = true);

    // GetMovePath's wave offset of point `i`: up for odd points, down for even ones.
    static float GetRamdomLength(int i);
    // `n` points from just above `start` towards `end`, waving up and down; the last is `end`.
    static void GetMovePath(const eng::Vector3& start, const eng::Vector3& end,
                            std::span<eng::Vector3> out);

    int dir = 1;
    float startTime = 0;
    eng::Button* btnReward = nullptr;
    eng::Vector3 spawnPos{4, 0, 100};
    eng::Vector3 repePos{2, 3, 100};
    eng::Vector3 offsetPos{0, 0, 0};
    eng::Tween moveTW;
    eng::Tween repeTW;
    eng::Tween coDelay;  // the pending hop wait
    bool isRecycle = false;
    float REWARD_DISAPPEAR_TIME = 30;
    std::array<eng::Vector3, 3> posList{eng::Vector3{2, 3, 100}, eng::Vector3{0, 0, 100},
                                        eng::Vector3{2, -3, 100}};
    double reward = 0;
    ADRewardType curRewardType = ADRewardType::FreeCoin;
    std::vector<eng::Transform*> rewardModelList;
    bool inFly = false;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void InitMsg();
    void ClearMsg();
    void OnRewardClick();
    void Reset();
    void RandomPos();
    void RepeMove();
    void RecycleMove();
    void StopAnim();
    void KillAnim();
    void SetRotation() {}
    void Hide();

    bool hasInit_ = false;
    std::array<eng::Vector3, kPathPoints> path_{};
};
