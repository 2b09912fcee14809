#pragma once
// The states of a worker's state machine. Every state's entry actions and timers are those of
// CashierView::ChangeState and its per-frame update.
#include <cstdint>

enum class CashierState : int32_t {
    InGrave = 0,  // hidden under its grave crate until the player taps it
    Born = 1,     // growing in: 1 s of boosted time, then Idle
    Idle = 2,     // deciding: carry the job on, take a new one, or walk home
    Walk = 3,     // on the navigation mesh towards a customer, a station, a table or home
    Wait = 4,     // talking with a customer (2 s, bar shown) or a 0.75 s pause after work
    Work = 5,     // cutting at the station or cooking on the table point (bar shown)
    Sleep = 6,    // asleep after 3 s of idling; woken only by a job
};
