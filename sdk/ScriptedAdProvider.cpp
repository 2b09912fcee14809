/*
 * Counts rewarded shows and forwards events on demand. ShowRewarded neither checks readiness nor
 * raises anything, so the test must emit the outcome itself, in the order it wants to exercise.
 */
#include "sdk/ScriptedAdProvider.h"

void ScriptedAdProvider::ShowRewarded(std::string_view placement) {
    ++rewardedShows;
    lastPlacement.assign(placement);
}

void ScriptedAdProvider::EmitRewardEarned() {
    if (listener_) listener_->OnRewardEarned();
}

void ScriptedAdProvider::EmitRewardFailedToShow() {
    if (listener_) listener_->OnRewardFailedToShow();
}

void ScriptedAdProvider::EmitRewardClosed() {
    if (listener_) listener_->OnRewardClosed();
}

void ScriptedAdProvider::EmitInterstitialClosed() {
    if (listener_) listener_->OnInterstitialClosed();
}
