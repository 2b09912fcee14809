#pragma once
// One row of the boost timers on the main screen: the boost's icon ("boost" for the income
// boost, "flySpeed" for the speed boost) and its remaining time as "mm:ss". The row is shown
// while its boost is in use and hidden once it is ready again; while shown it rewrites its
// time once a second.
#include <cstdint>
#include <string>

#include "model/ADRewardType.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class ADRewardInfo;

class ADRewardTimeView {
public:
    // `go` is the row (a clone of the timer row template) with children "icon" and "txtTime".
    ADRewardTimeView(ADRewardType type, eng::GameObject* go);

    // Follows the boost's state: in use shows the row and its time, ready hides it, a
    // cool-down changes nothing.
    void Refresh();
    // One frame: while the boost is in use the time is rewritten once per `refreshTime`.
    void m_Update(float deltaTime);
    void Show(bool show);
    void RefreshTime();

    // The remaining seconds as "mm:ss": whole minutes within the hour and seconds, both two
    // digits; hours are dropped and a negative time shows as "00:00". Appends to `out`.
    static void AppendRemaining(std::string& out, int64_t seconds);

    ADRewardType type;
    eng::GameObject* go = nullptr;
    eng::Image* imgIcon = nullptr;
    eng::Text* txtTime = nullptr;
    ADRewardInfo* info = nullptr;
    float curTime = 0;
    float refreshTime = 1;

private:
    std::string text_;  // reused: a second's rewrite allocates nothing
};
