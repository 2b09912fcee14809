#pragma once
// The short message that pops up, stays for a moment and closes itself ("No Ad Ready!",
// "Already max time"). The tips work fills it in; until then a tip only goes to the log.
#include <string_view>

class ZunMsgTipWindow {
public:
    static constexpr const char* kWindowName = "ZunMsgTipWindow";

    // The window; never null.
    static ZunMsgTipWindow* Instance();

    // Shows "No Ad Ready!" (for now: logs it).
    void ShowNoAdTip();
    // Shows the message `titleStr` (for now: logs it).
    void ShowTip(std::string_view titleStr);
};
