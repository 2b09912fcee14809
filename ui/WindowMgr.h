#pragma once
// Owns the game's windows by name: opens and closes them, keeps the open list and lends
// out dimming masks. Created through Instance(); the window-framework work fills it in, and
// until then opening and closing change nothing on screen.
#include "framework/Singleton.h"

class WindowMgr : public Singleton<WindowMgr> {
public:
    void Init();
    void Clear();

    // Opens the window named after the class T (for example "MainWindow").
    template <class T>
    void OpenWindow() {
        OpenWindow(T::kWindowName);
    }
    // Closes the window named after the class T.
    template <class T>
    void CloseWindow() {
        CloseWindow(T::kWindowName);
    }

    void OpenWindow(const char* winName);
    void CloseWindow(const char* winName);
    // Closes every open window whose group equals `group`.
    void CloseGroupWindow(int group);
};
