#pragma once
// The states of a customer: arriving, waiting at its counter point, walking out.
#include <cstdint>

enum class CustomerState : int32_t {
    Idle = 0,   // in the pool, or just arrived at the exit
    Walk = 1,   // on the way from the entrance to its counter point
    Wait = 2,   // at the counter: waiting, talking, order shown, until served
    Leave = 3,  // on the way out to the exit
};
