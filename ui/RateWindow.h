#pragma once
// The rating prompt, opened when a grill of the first world reaches level 10: yes asks the
// platform for its app-rating dialog, no ("Not now") declines; both close the window. Once
// the player has answered either way the answer is saved ("RateAnswered") and the prompt is
// never opened again: the other grills of the world reach level 10 too, and a prompt that
// keeps coming back after a "no" only annoys. It closes only through its two buttons.
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
}

class RateWindow : public BaseWindowWrapper<RateWindow> {
    ENG_OBJECT(RateWindow, BaseWindowWrapper<RateWindow>)
public:
    static constexpr const char* RATE_ANSWERED_KEY = "RateAnswered";

    // Opens the prompt unless it has been answered before.
    static void OpenPrompt();
    // Whether the player has answered the prompt.
    static bool IsAnswered();
    // The platform's app-rating dialog; the desktop build has none and only logs "Show Rate".
    static void ShowRate();

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnYesClick();
    void OnNoClick();

    eng::Button* btnYes = nullptr;
    eng::Button* btnNo = nullptr;

private:
    void Answer();
};
