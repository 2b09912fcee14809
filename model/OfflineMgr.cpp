#include "model/OfflineMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "engine/text/NumberParse.h"
#include "framework/LocalSave.h"
#include "framework/TimeMgr.h"
#include "model/ADRewardType.h"
#include "model/BattleMgr.h"
#include "model/GuideMgr.h"
#include "ui/ADRewardWindow.h"

void OfflineMgr::Init() {
    const std::string text = LocalSave::GetString(OFFLINE_DATE_KEY, "0");
    int64_t value = 0;
    // Stamps are Unix seconds of the past runs, never before 1970; a negative one is as
    // unreadable as text (and would overflow the away time).
    if (!eng::text::ParseInt64(text, value) || value < 0) {
        eng::Log::Errorf("OfflineMgr: saved {} \"{}\" is not a time stamp; counted as never seen",
                         OFFLINE_DATE_KEY, text);
        value = 0;
    }
    m_offlineDate = value;
    hasInit = true;
    CheckOfflineTime();
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit) return;
    if (pause) {
        SetOfflineDate(TimeMgr::GetTimeStamp(true));
    } else {
        CheckOfflineTime();
    }
}

void OfflineMgr::SetOfflineDate(int64_t value) {
    m_offlineDate = value;
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    LocalSave::SetString(OFFLINE_DATE_KEY, std::string_view(buf, static_cast<size_t>(n)));
}

int64_t OfflineMgr::CountOffTime() const {
    // Saturating: a saved stamp far ahead of a clock before 1970 gives a large negative time.
    const int64_t t = m_offlineDate == 0
                          ? 0
                          : TimeMgr::SecondsBetween(m_offlineDate, TimeMgr::GetTimeStamp(true));
    return std::min<int64_t>(t, maxOffTime);
}

double OfflineMgr::GetReward(double secondIncome, int64_t seconds) {
    return secondIncome * static_cast<double>(seconds) * static_cast<double>(rewardMul);
}

void OfflineMgr::CheckOfflineTime() {
    lastOffer_ = 0;
    BattleMgr& battle = BattleMgr::Instance();
    if (battle.state != BattleState::Game || GuideMgr::Instance().InGuide()) return;
    const int64_t t = CountOffTime();
    eng::Log::Infof("OffTime :{}", t);
    SetOfflineDate(TimeMgr::GetTimeStamp(true));
    // A negative time (the clock moved back) is below the threshold too: it pays nothing and
    // the fresh stamp above starts the count again from now.
    if (t < showWindowTime) return;
    const double reward = GetReward(battle.secondIncome, t);
    if (!IsRewardEnough(reward)) return;
    lastOffer_ = reward;
    if (ADRewardWindow* window = ADRewardWindow::Instance()) {
        window->OpenWindow(ADRewardType::Offline, reward);
    }
}
