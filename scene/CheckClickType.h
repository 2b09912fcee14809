#pragma once
// Which pointer notification of a collider makes a tap detector fire.
#include <cstdint>

enum class CheckClickType : int32_t {
    Down = 0,        // the frame the pointer goes down over the collider
    Up = 1,          // the frame the pointer that pressed it comes up, wherever it is
    UpAsButton = 2,  // that same frame, when the pointer is still over the same collider
};
