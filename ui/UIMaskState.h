#pragma once
// Whether a dimming mask is free (None) or lent to an open window (Use).
#include <cstdint>

enum class UIMaskState : int32_t { None = 0, Use = 1 };
