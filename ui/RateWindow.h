#pragma once
// The rating prompt: a yes button that asks the platform for its app-rating dialog and a no
// button; both close it. Opened through WindowMgr by its class name; the window work fills it
// in.
class RateWindow {
public:
    static constexpr const char* kWindowName = "RateWindow";
};
