#pragma once
// The loading screen of the template features, opened by the game-state switch into
// Loading; the template-features work fills it in.
class LoadingWindow {
public:
    static constexpr const char* kWindowName = "LoadingWindow";
};
