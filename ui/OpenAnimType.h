#pragma once
// How a window comes into view when it opens and leaves it when it closes.
#include <cstdint>

enum class OpenAnimType : int32_t {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5,
};
