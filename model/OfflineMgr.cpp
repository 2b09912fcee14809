#include "model/OfflineMgr.h"

#include <charconv>
#include <string>

#include "engine/log/Log.h"
#include "framework/LocalSave.h"
#include "framework/TimeMgr.h"

void OfflineMgr::Init() {
    const std::string text = LocalSave::GetString(OFFLINE_DATE_KEY, "0");
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        eng::Log::Errorf("OfflineMgr: bad {} \"{}\", counted as never seen", OFFLINE_DATE_KEY,
                         text);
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
    LocalSave::SetString(OFFLINE_DATE_KEY, std::to_string(value));
}

// The payout check belongs to the offline-income work: it needs the income loop's state and
// estimate, the tutorial and the reward window.
void OfflineMgr::CheckOfflineTime() {}
