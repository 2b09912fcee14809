#pragma once
// The desktop build's advertisement on screen: a full-screen overlay of our own over every
// window while the demo ad provider shows an ad. It says plainly that this is a demo
// advertisement, counts the seconds down, and then offers its close button; closing after the
// countdown hands out the reward (the ad facade then pays as it always does), the skip button
// during the countdown closes the ad without it. The overlay closes itself when the ad ends.
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Button;
class Image;
class Text;
class Transform;
}  // namespace eng

class DemoAdProvider;

class DemoAdWindow : public BaseWindowWrapper<DemoAdWindow> {
    ENG_OBJECT(DemoAdWindow, BaseWindowWrapper<DemoAdWindow>)
public:
    // Makes the demo provider show its ads here (null: back to ads that end by themselves).
    static void Install();
    static void Uninstall();

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnCloseClick();
    void OnSkipClick();

    // The demo provider of the ad layer, or null when another provider runs.
    static DemoAdProvider* Provider();

    eng::Text* txtLabel = nullptr;
    eng::Text* txtTime = nullptr;
    eng::Text* txtState = nullptr;
    eng::Image* imgTimerFill = nullptr;
    eng::Button* btnClose = nullptr;
    eng::Button* btnSkip = nullptr;
    eng::Transform* rays = nullptr;

protected:
    void Update() override;

private:
    static void Present();
    void ShowState(DemoAdProvider* ad);

    int shownSeconds_ = -1;  // the number on the timer; -1 after the countdown
    float raysAngle_ = 0;
};
