#pragma once
// Offline income: pays for the time the player was away. Holds the stamp of the moment the
// player was last seen, saved as decimal text under "OfflineDate", and takes the focus
// changes from the start-up behaviour. The offline-income work fills in the payout check
// (CheckOfflineTime), which needs the income loop, the tutorial and the reward window.
#include <cstdint>

#include "framework/Singleton.h"

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr const char* OFFLINE_DATE_KEY = "OfflineDate";

    // Reads the stamp (a text that is not a decimal integer is logged and read as 0, "never
    // seen"), marks the manager initialised, then runs the payout check.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    // Called on every focus change with pause = not focused; ignored until Init. On pause the
    // stamp becomes now; on resume the payout check runs.
    void OnPause(bool pause = true);

    // The stamp in Unix seconds (0 = never); setting it saves it.
    int64_t OfflineDate() const { return m_offlineDate; }
    void SetOfflineDate(int64_t value);

    bool HasInit() const { return hasInit; }

    void CheckOfflineTime();

private:
    int64_t m_offlineDate = 0;
    bool hasInit = false;
};
