/*
 * Drives one boost row from the model's state. Refresh reacts to state changes and writes the time
 * at once, and m_Update repeats the write at intervals; both end in RefreshTime, which works the
 * remainder out anew from the model.
 */
#include "ui/ADRewardTimeView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/TimeMgr.h"
#include "framework/Util.h"
#include "model/ADRewardInfo.h"
#include "model/ADRewardMgr.h"

ADRewardTimeView::ADRewardTimeView(ADRewardType _type, eng::GameObject* _go)
    : type(_type), go(_go) {
    if (go) {
        imgIcon = Util::GetChildControl<eng::Image>(go, "icon");
        txtTime = Util::GetChildControl<eng::Text>(go, "txtTime");
    }
    Util::SetSprite(imgIcon, type == ADRewardType::IncomeBoost ? "boost" : "flySpeed", "UI");
    // Looked up once and kept; when it is null, Refresh and m_Update do nothing.
    info = ADRewardMgr::Instance().GetInfo(type);
    text_.reserve(8);
}

void ADRewardTimeView::Refresh() {
    if (!info) return;
    switch (info->state) {
        case ADRewardState::InUse:
            if (go && !go->activeSelf()) Show(true);
            RefreshTime();
            break;
        case ADRewardState::Ready:
            if (go && go->activeSelf()) Show(false);
            break;
        case ADRewardState::CoolDown:
            break;
    }
}

void ADRewardTimeView::m_Update(float deltaTime) {
    if (!info || info->state != ADRewardState::InUse) return;
    curTime += deltaTime;
    if (curTime < refreshTime) return;
    // Starting again from zero drops the overshoot: with frames of 0.4 s the rewrite comes at 1.2
    // s. The shown time does not drift, as curTime only paces the writes.
    curTime = 0;
    RefreshTime();
}

void ADRewardTimeView::Show(bool show) {
    Util::SetExpandActive(go, show);
}

void ADRewardTimeView::RefreshTime() {
    if (!info || !txtTime) return;
    int64_t remaining;
    if (type == ADRewardType::IncomeBoost) {
        // A stacked boost can have more than one length left.
        remaining = info->RewardTime() - TimeMgr::GetTimeStamp(true);
    } else {
        // Progress is scaled by the full length and the fraction cut off: 0.5 of 300 s gives 150,
        // shown as "02:30".
        remaining = static_cast<int64_t>(info->GetRewardProgress() *
                                         static_cast<float>(info->maxRewardTime));
    }
    text_.clear();
    AppendRemaining(text_, remaining);
    txtTime->SetText(text_);
}

void ADRewardTimeView::AppendRemaining(std::string& out, int64_t seconds) {
    // A negative value would give characters below '0'. For 3725 s the minutes are 62 % 60 = 2 and
    // the seconds 5, so "02:05" is appended.
    if (seconds < 0) seconds = 0;
    const int minutes = static_cast<int>((seconds / 60) % 60);
    const int secs = static_cast<int>(seconds % 60);
    out.push_back(static_cast<char>('0' + minutes / 10));
    out.push_back(static_cast<char>('0' + minutes % 10));
    out.push_back(':');
    out.push_back(static_cast<char>('0' + secs / 10));
    out.push_back(static_cast<char>('0' + secs % 10));
}
