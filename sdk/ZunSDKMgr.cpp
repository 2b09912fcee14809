/*
 * Forwards ad requests to AdManager and events to SDKBundle.
 */
#include "sdk/ZunSDKMgr.h"

#include "sdk/SDKBundle.h"
#include "ui/ZunMsgTipWindow.h"

void ZunSDKMgr::ShowRewardAD(ADRewardType type, AdCallback doneCallback) {
    AdManager* ads = AdManager::Instance();
    // Checked before AdManager::ShowRewardAD, which records the click first; a request turned away
    // here therefore records no click or not-loaded event.
    if (!ads || !ads->IsRewardADReady()) {
        if (ZunMsgTipWindow* tip = ZunMsgTipWindow::Instance()) tip->ShowNoAdTip();
        return;
    }
    ads->ShowRewardAD(EnumName(type), doneCallback, {});
}

void ZunSDKMgr::ShowInterAD() {
    if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAD();
}

void ZunSDKMgr::LogEvent(std::string_view eventName) {
    SDKBundle::Instance().TrackCustomEvent(eventName);
}
