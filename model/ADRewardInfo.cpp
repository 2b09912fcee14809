/*
 * Runs one timed boost from a single stored number, the time stamp of its end. The state is
 * derived by comparing that end with the clock: CheckState first cuts an end too far ahead, then
 * picks the state from the two progress functions. The constructor and OnUpdate both go through
 * CheckState, while Use moves the end itself and sends the message directly. Changes after loading
 * pass through SetRewardTime, which keeps the field and the save entry equal.
 */
#include "model/ADRewardInfo.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Value.h"
#include "engine/log/Log.h"
#include "engine/text/NumberParse.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "framework/TimeMgr.h"
#include "model/ADRewardMgr.h"

ADRewardInfo::ADRewardInfo(ADRewardType type_, int maxRewardTime_, int coolDownTime_)
    : type(type_), maxRewardTime(maxRewardTime_), coolDownTime(coolDownTime_) {
    maxCheckTime = 1;
    saveKey_ = GetSaveKey(REWARD_TIME);
    const std::string saved = LocalSave::GetString(saveKey_, "0");
    int64_t value = 0;
    // End times are written as now plus a length, never before 1970; a negative one is as
    // unreadable as text (and would overflow the time arithmetic).
    if (!eng::text::ParseInt64(saved, value) || value < 0) {
        eng::Log::Errorf(
            "ADRewardInfo: saved {} \"{}\" is not a time stamp; the boost is not running", saveKey_,
            saved);
        value = 0;
    }
    // Set without saving, as the value was just read; CheckState writes the entry only when the
    // end must be cut or cleared, and needs saveKey_ to be set by then.
    m_rewardTime = value;
    CheckState(true);
}

std::string ADRewardInfo::GetSaveKey(std::string_view key) const {
    std::string s = "AD_";
    s += EnumName(type);
    s += '_';
    s += key;
    return s;
}

void ADRewardInfo::SetRewardTime(int64_t value) {
    m_rewardTime = value;
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    LocalSave::SetString(saveKey_, std::string_view(buf, static_cast<size_t>(n)));
}

int64_t ADRewardInfo::LongestRemaining() const {
    // Widened before multiplying, so a large length cannot overflow int; 300 s gives 300 * 12 =
    // 3600, a negative length gives 0.
    return static_cast<int64_t>(std::max(maxRewardTime, 0)) * ADRewardMgr::MaxBoostCount;
}

float ADRewardInfo::GetRewardProgress() {
    if (m_rewardTime == 0) return 0;
    if (maxRewardTime <= 0) return 1;
    curTimeStamp = TimeMgr::GetTimeStamp(true);
    const float f = static_cast<float>(TimeMgr::SecondsBetween(curTimeStamp, m_rewardTime)) /
                    static_cast<float>(maxRewardTime);
    return std::clamp(f, 0.0f, 1.0f);
}

float ADRewardInfo::GetCoolDownProgress() {
    if (m_rewardTime == 0) return 0;
    if (coolDownTime <= 0) return 1;
    curTimeStamp = TimeMgr::GetTimeStamp(true);
    // The arguments are swapped against GetRewardProgress: this counts from the end up to now, so
    // before the end it is negative and clamps to 0.
    const float f = static_cast<float>(TimeMgr::SecondsBetween(m_rewardTime, curTimeStamp)) /
                    static_cast<float>(coolDownTime);
    return std::clamp(f, 0.0f, 1.0f);
}

void ADRewardInfo::CutToLongestRemaining() {
    if (m_rewardTime == 0) return;
    const int64_t now = TimeMgr::GetTimeStamp(true);
    const int64_t remaining = TimeMgr::SecondsBetween(now, m_rewardTime);
    const int64_t longest = LongestRemaining();
    if (remaining <= longest) return;
    // Only a clock that ran ahead while the boost was bought, or an edited save, gets here.
    const int64_t end = TimeMgr::AddSeconds(now, longest);
    eng::Log::Warningf(
        "ADRewardInfo: {} ends {} s from now, more than the {} s a boost can run; "
        "it now ends at {}",
        saveKey_, remaining, longest, end);
    SetRewardTime(end);
}

void ADRewardInfo::CheckState(bool isInit) {
    CutToLongestRemaining();
    ADRewardState next;
    // A boost that is not running (end 0) is ready whatever its cool-down: read literally,
    // the cool-down fraction of an unset end is 0, which would hold a boost with a cool-down
    // in CoolDown for good, never usable.
    if (m_rewardTime == 0) {
        next = ADRewardState::Ready;
    } else if (GetRewardProgress() > 0) {
        next = ADRewardState::InUse;
    } else if (GetCoolDownProgress() >= 1) {
        SetRewardTime(0);
        next = ADRewardState::Ready;
    } else {
        next = coolDownTime > 0 ? ADRewardState::CoolDown : ADRewardState::Ready;
    }
    const ADRewardState old = state;
    // Stored before sending, so a receiver that reads the state during the message finds the new
    // one.
    state = next;
    if (next != old && !isInit) {
        const eng::Value args[] = {eng::Value(type)};
        Send::SendMsg(SendType::ADRewardStateChange, args);
    }
}

void ADRewardInfo::OnUpdate(float deltaTime) {
    if (state != ADRewardState::InUse && state != ADRewardState::CoolDown) return;
    curCheckTime += deltaTime;
    if (curCheckTime >= maxCheckTime) {
        // One check per call is enough however long the frame was, as the state comes from the
        // clock and not from summed frame time.
        curCheckTime = 0;
        CheckState(false);
    }
}

void ADRewardInfo::Use() {
    switch (state) {
        case ADRewardState::InUse:
            // Adds to the end, not to now: with 100 s left, 300 more give 400. No stack limit
            // applies here; 3500 s left becomes 3800, which the next CheckState cuts to 3600.
            SetRewardTime(TimeMgr::AddSeconds(m_rewardTime, maxRewardTime));
            break;
        case ADRewardState::Ready:
            SetRewardTime(TimeMgr::AddSeconds(TimeMgr::GetTimeStamp(true), maxRewardTime));
            state = ADRewardState::InUse;
            break;
        case ADRewardState::CoolDown:
            break;
    }
    const eng::Value args[] = {eng::Value(type)};
    Send::SendMsg(SendType::ADRewardStateChange, args);
}
