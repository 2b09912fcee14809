/*
 * Raises the failure synchronously, so the listener runs before ShowRewarded returns.
 */
#include "sdk/NoAdProvider.h"

void NoAdProvider::ShowRewarded(std::string_view /*placement*/) {
    if (listener_) listener_->OnRewardFailedToShow();
}
