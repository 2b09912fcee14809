/*
 * Simulates ads with a load timer per ad kind and one countdown for the ad on screen. A show call
 * resets its load timer and enters Begin. Update runs the countdown, and Update, Close or
 * CloseEarly then finishes through EndShow, which clears the state and tells the listener.
 */
#include "sdk/DemoAdProvider.h"

#include <algorithm>

void DemoAdProvider::Update(float dt) {
    // The negated test also turns away NaN.
    if (!(dt > 0)) return;
    if (showing_ != Showing::None) {
        if (showLeft_ > 0) showLeft_ = std::max(0.0f, showLeft_ - dt);
        if (showLeft_ <= 0 && !screen_) EndShow(showing_ == Showing::Rewarded);
        return;
    }
    // Loading pauses while an ad is on screen, as a real SDK loads the next one afterwards.
    rewardedLoadLeft_ = std::max(0.0f, rewardedLoadLeft_ - dt);
    interstitialLoadLeft_ = std::max(0.0f, interstitialLoadLeft_ - dt);
}

bool DemoAdProvider::IsRewardedReady() const {
    return showing_ == Showing::None && rewardedLoadLeft_ <= 0;
}

bool DemoAdProvider::IsInterstitialReady() const {
    return showing_ == Showing::None && interstitialLoadLeft_ <= 0;
}

void DemoAdProvider::ShowRewarded(std::string_view placement) {
    if (!IsRewardedReady()) {
        if (listener_) listener_->OnRewardFailedToShow();
        return;
    }
    placement_.assign(placement);
    // Update leaves this timer alone while an ad shows: 5 s on screen without a screen installed,
    // then 2 s of loading, makes the next one ready about 7 s from here.
    rewardedLoadLeft_ = kLoadSeconds;
    Begin(Showing::Rewarded, kRewardedSeconds);
}

void DemoAdProvider::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    placement_.clear();
    interstitialLoadLeft_ = kLoadSeconds;
    Begin(Showing::Interstitial, kInterstitialSeconds);
}

void DemoAdProvider::Begin(Showing what, float seconds) {
    showing_ = what;
    showLeft_ = seconds;
    if (screen_) screen_();
}

void DemoAdProvider::Close() {
    if (showing_ == Showing::None) return;
    EndShow(showing_ == Showing::Rewarded && showLeft_ <= 0);
}

void DemoAdProvider::CloseEarly() {
    if (showing_ == Showing::None) return;
    EndShow(false);
}

void DemoAdProvider::EndShow(bool earned) {
    // The state is cleared before the events go out, so a listener that queries the provider finds
    // no ad showing.
    const Showing was = showing_;
    showing_ = Showing::None;
    showLeft_ = 0;
    if (!listener_) return;
    if (was == Showing::Rewarded) {
        if (earned) listener_->OnRewardEarned();
        listener_->OnRewardClosed();
    } else if (was == Showing::Interstitial) {
        listener_->OnInterstitialClosed();
    }
}
