#pragma once
// The tutorial's steps, in order. A step id of 4 or more means the tutorial is finished.
#include <cstdint>

enum class GuideType : int32_t {
    UnlockGrave = 0,      // unlock a production line (the first station)
    UpgradeCustomer = 1,  // buy an upgrade of type Customer
    UpgradeGrave = 2,     // buy a further level of a production line
    NextWorld = 3,        // press the renovate button of the main screen
};
