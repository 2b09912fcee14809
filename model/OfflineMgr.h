#pragma once
// Offline income: pays for the time the player was away. Holds the stamp of the moment the
// player was last seen (whole Unix seconds, saved as decimal text under "OfflineDate") and
// takes the focus changes from the start-up behaviour. On a return the away time, capped at
// 300 s, is paid at a tenth of the income estimate per second: the reward window offers it
// once at least 60 s passed and it is worth at least 10 coins.
#include <cstdint>

#include "framework/Singleton.h"

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr const char* OFFLINE_DATE_KEY = "OfflineDate";
    static constexpr int maxOffTime = 300;     // seconds: cap on the counted away time
    static constexpr int showWindowTime = 60;  // seconds: minimum away time for an offer
    static constexpr float rewardMul = 0.1f;   // coins per second away per unit of estimate
    static constexpr double kMinReward = 10;   // smallest amount worth an offer

    // Reads the stamp (a text that is not a decimal integer, or a negative one, is logged and
    // read as 0, "never seen"), marks the manager initialised, then runs CheckOfflineTime().
    // Called when the game enters its main state.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // Called on every focus change with pause = not focused; ignored until Init. On pause the
    // stamp becomes now; on resume CheckOfflineTime() runs.
    void OnPause(bool pause = true);

    // The capped away time in seconds (0 when never seen; negative when the clock moved back),
    // without side effects.
    int64_t CountOffTime() const;
    float GetOffTimeRewardMul() const { return rewardMul; }

    // Outside the main play state or during the tutorial: nothing (the stamp stays). Else
    // logs "OffTime :<t>", stamps now, and for t >= 60 s offers the reward window a payout of
    // GetReward(estimate, t) when it is at least 10 coins.
    void CheckOfflineTime();

    // The payout for `seconds` away at an estimate of `secondIncome` coins per second
    // (the single-precision factor 0.1 widened, so slightly above a tenth).
    static double GetReward(double secondIncome, int64_t seconds);
    // Whether `reward` is worth an offer.
    static bool IsRewardEnough(double reward) { return reward >= kMinReward; }

    // The stamp in Unix seconds (0 = never); setting it saves it.
    int64_t OfflineDate() const { return m_offlineDate; }
    void SetOfflineDate(int64_t value);

    bool HasInit() const { return hasInit; }
    // The amount of the last offer handed to the reward window by CheckOfflineTime, or 0
    // when its last run offered nothing.
    double LastOffer() const { return lastOffer_; }

private:
    int64_t m_offlineDate = 0;
    bool hasInit = false;
    double lastOffer_ = 0;
};
