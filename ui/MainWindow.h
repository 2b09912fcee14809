#pragma once
// The main screen: balance, boosts, upgrade and renovate buttons and the tutorial finger.
// Opened by the game-state switch into Main; the main-screen work fills it in.
class MainWindow {
public:
    static constexpr const char* kWindowName = "MainWindow";

    // The main screen; never null.
    static MainWindow* Instance();

    // Places or hides the tutorial finger for the current step (does nothing yet).
    void CheckGuide() {}
};
