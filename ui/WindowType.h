#pragma once
// Where a window is layered: each value names one of the interface root's layer canvases,
// drawn in this order (a System window lies above every Tips window, and so on).
#include <cstdint>

enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };
