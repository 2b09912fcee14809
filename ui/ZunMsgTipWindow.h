#pragma once
// A short message that pops up, stays 1.5 s and closes itself with a 0.5 s close animation
// ("Already max time", "No Ad Ready!"). Its close button skips the waiting time but not the
// close animation. A tip asked for while one is shown only replaces the text; its timer runs
// on. The message is a language key, shown in the current language and following a change.
#include <span>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/text/FormatArg.h"
#include "ui/BaseWindowWrapper.h"

namespace eng {
class Animator;
class Button;
class Text;
}  // namespace eng

class ZunMsgTipWindow : public BaseWindowWrapper<ZunMsgTipWindow> {
    ENG_OBJECT(ZunMsgTipWindow, BaseWindowWrapper<ZunMsgTipWindow>)
public:
    static constexpr float kCloseAnimSeconds = 0.5f;

    // Sets the message (the key `titleStr` with the arguments `objs`) and opens the tip.
    void ShowTip(std::string_view titleStr, std::span<const eng::text::FormatArg> objs = {});
    void ShowNoAdTip() { ShowTip("No Ad Ready!"); }

    void InitCtrl() override;
    void OnPreOpen() override { curTime = 0; }
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnCloseClick();

    // Whether the close animation is playing (the close is pending).
    bool closing() const { return coDelay.valid(); }

    eng::Text* txtTitle = nullptr;
    eng::Animator* m_anim = nullptr;
    eng::Button* btnClose = nullptr;
    float curTime = 0;
    float closeTime = 1.5f;
    eng::RoutineHandle coDelay;

protected:
    void Update() override;

private:
    static eng::Routine Delay(eng::Ref<ZunMsgTipWindow> self);
};
