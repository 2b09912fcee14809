#pragma once
// The operating system's UTC clock.
#include "engine/platform/Clock.h"

namespace eng {

class SystemClock : public Clock {
public:
    int64_t UnixTicks() const override;
    static SystemClock& Instance();
};

}  // namespace eng
