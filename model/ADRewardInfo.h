#pragma once
// One timed boost (income or speed). Its end is a wall-clock time stamp (whole Unix seconds)
// saved as decimal text under "AD_<Type>_RewardTime", so a boost keeps running while the game
// is closed. It is InUse until the end, then CoolDown for coolDownTime seconds (none for the
// game's boosts), then Ready; the state is evaluated once per second of frame time and every
// change is announced with ADRewardStateChange carrying the type.
//
// No boost can have more than a full stack (MaxBoostCount lengths) left. An end further
// ahead, left by a clock that ran ahead when the boost was bought or by an edited save, is
// cut to a full stack from now, saved and logged at the next check, so it never runs for
// good; time arithmetic saturates instead of wrapping.
#include <cstdint>
#include <string>

#include "model/ADRewardType.h"

class ADRewardInfo {
public:
    static constexpr const char* REWARD_TIME = "RewardTime";

    // Loads the saved end (a text that is not an integer, or a negative one, is logged and
    // read as 0, "not running") and takes the state it gives, without a message.
    ADRewardInfo(ADRewardType type, int maxRewardTime, int coolDownTime);

    // "AD_{0}_{1}" with the type's name and `key`.
    std::string GetSaveKey(std::string_view key) const;

    // Remaining fraction of one advertisement's worth, clamped to 0..1 (1 while more than one
    // length remains); 0 when not running.
    float GetRewardProgress();
    // Fraction of the cool-down that has passed, 0..1; 1 when there is no cool-down.
    float GetCoolDownProgress();
    // Re-evaluates the state; a change is announced unless `isInit`. An end that has passed
    // (with the cool-down over) is cleared to 0 and saved; one beyond a full stack is cut.
    void CheckState(bool isInit = false);
    // One frame: while InUse or CoolDown, the state is checked once per second of frame time.
    void OnUpdate(float deltaTime);
    // After a completed advertisement: a running boost is extended from its current end, a
    // ready one starts now; during a cool-down nothing changes. Always announced.
    void Use();

    // The end time stamp; 0 = not running. Setting saves it as decimal text.
    int64_t RewardTime() const { return m_rewardTime; }
    void SetRewardTime(int64_t value);
    // The most time a boost can have left: maxRewardTime times MaxBoostCount.
    int64_t LongestRemaining() const;

    ADRewardType type;
    int maxRewardTime;
    int coolDownTime;
    ADRewardState state = ADRewardState::Ready;
    int64_t curTimeStamp = 0;  // the last time stamp read by a progress function
    float curCheckTime = 0;
    float maxCheckTime = 1;

private:
    void CutToLongestRemaining();

    int64_t m_rewardTime = 0;
    std::string saveKey_;
};
