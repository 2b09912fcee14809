#include "sdk/AdManager.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/LocalSave.h"
#include "sdk/DemoAdProvider.h"
#include "sdk/NoAdProvider.h"
#include "sdk/SDKBundle.h"

namespace {

std::unique_ptr<AdProvider> MakeProvider(std::string_view name) {
    if (name == "none") return std::make_unique<NoAdProvider>();
    return std::make_unique<DemoAdProvider>();
}

}  // namespace

void AdManager::Awake() {
    SingletonMonoBehavior<AdManager>::Awake();
    if (gameObject()->isDestroying()) return;
    EnsureInit();
}

void AdManager::EnsureInit() {
    if (!initialised_) Init(SDKSettings::Load());
}

void AdManager::Init(const SDKSettings& settings) {
    initialised_ = true;
    interval_ = settings.interstitialIntervalTime;
    const std::string& override = SDKBundle::Instance().providerOverride();
    const std::string& name = override.empty() ? settings.provider : override;
    SetProvider(MakeProvider(name));
    eng::Log::Infof("AdManager: provider {}", provider_->Name());
    RewardAdCount = LocalSave::GetInt(kRewardCountKey, 0);
    InterstitialAdCount = LocalSave::GetInt(kInterstitialCountKey, 0);
    // The pacing starts due: the first opportunity of a run may show an interstitial.
    curInterTime = 0;
    isReadyInterTime = true;
    pendingDone_ = {};
    pendingDoneLeft_ = -1;
    rewardNotLoadLeft_ = 0;
    interNotLoadLeft_ = 0;
    IsPlayingAD = false;
}

void AdManager::SetProvider(std::unique_ptr<AdProvider> provider) {
    if (provider_) provider_->SetListener(nullptr);
    provider_ = provider ? std::move(provider) : std::make_unique<NoAdProvider>();
    provider_->SetListener(this);
}

bool AdManager::IsRewardADReady() const {
    return provider_ && provider_->IsRewardedReady();
}

void AdManager::Record(std::string_view a, std::string_view b, std::string_view c) {
    eventName_.assign(a);
    eventName_.append(b);
    eventName_.append(c);
    SDKBundle::Instance().TrackCustomEvent(eventName_);
}

void AdManager::ShowRewardAD(std::string_view placement, AdCallback done, AdCallback failed) {
    Record("ad_", placement, "_Reward_BtnClick");
    if (IsRewardADReady()) {
        AdName.assign(placement);
        rewardDoneCallBack = done;
        rewardFailedCallBack = failed;
        Record("ad_", placement, "_Reward_Showed");
        std::string both = "ad_aa_Reward_Showed:ad_";
        both.append(placement);
        both.append("_Reward_Showed");
        SDKBundle::Instance().TrackCustomEvent(both);
        IsPlayingAD = true;
        provider_->ShowRewarded(placement);
        return;
    }
    if (rewardNotLoadLeft_ <= 0) {
        rewardNotLoadLeft_ += kNotLoadThrottle;
        Record("ad_Total_Reward_Not_Load");
        Record("ad_", placement, "_Reward_Not_Load");
    }
}

void AdManager::ShowInterstitialAD() {
    if (!isReadyInterTime) return;
    if (provider_ && provider_->IsInterstitialReady()) {
        if (InterstitialAdCount < std::numeric_limits<int>::max()) InterstitialAdCount += 1;
        LocalSave::SetInt(kInterstitialCountKey, InterstitialAdCount);
        isReadyInterTime = false;
        IsPlayingAD = true;
        provider_->ShowInterstitial();
        return;
    }
    if (interNotLoadLeft_ <= 0) {
        interNotLoadLeft_ += kNotLoadThrottle;
        Record("ad_Total_Interstitial_Not_Load");
    }
}

void AdManager::Update() {
    Tick(eng::Time::unscaledDeltaTime());
}

void AdManager::Tick(float dt) {
    if (!(dt >= 0)) dt = 0;
    // The clocks run before the provider advances: an event it raises during this frame (a
    // reward, a closed interstitial) starts its wait with the next frame, so the time of the
    // frame before the event never counts.
    if (!isReadyInterTime) {
        curInterTime += dt;
        if (curInterTime >= interval_) {
            isReadyInterTime = true;
            curInterTime = 0;
        }
    }
    if (rewardNotLoadLeft_ > 0) rewardNotLoadLeft_ -= dt;
    if (interNotLoadLeft_ > 0) interNotLoadLeft_ -= dt;
    if (pendingDoneLeft_ >= 0) {
        pendingDoneLeft_ -= dt;
        if (pendingDoneLeft_ <= 0) {
            pendingDoneLeft_ = -1;
            AdCallback done = pendingDone_;
            pendingDone_ = {};
            // No interstitial right after a rewarded advertisement.
            curInterTime = 0;
            isReadyInterTime = false;
            if (done.bound()) done();
        }
    }
    if (provider_) provider_->Update(dt);
}

void AdManager::OnRewardEarned() {
    // The counters stop at the largest int rather than wrapping (only a broken save gets
    // there).
    if (RewardAdCount < std::numeric_limits<int>::max()) RewardAdCount += 1;
    LocalSave::SetInt(kRewardCountKey, RewardAdCount);
    Record("ad_", AdName, "_Reward_Done");
    // A repeated reward event of the same ad has no callback left to hand over; it must not
    // replace the one still waiting for its delay.
    if (!rewardDoneCallBack.bound() && pendingDoneLeft_ >= 0) return;
    pendingDone_ = rewardDoneCallBack;
    rewardDoneCallBack = {};
    pendingDoneLeft_ = delayRewardTime;
}

void AdManager::OnRewardFailedToShow() {
    Record("ad_", AdName, "_Reward_FailedShow");
    // An ad that never showed raises no close: without this the game would believe an ad
    // is still on screen.
    IsPlayingAD = false;
    AdCallback failed = rewardFailedCallBack;
    rewardFailedCallBack = {};
    rewardDoneCallBack = {};
    if (failed.bound()) failed();
}

void AdManager::OnRewardClosed() {
    IsPlayingAD = false;
}

void AdManager::OnInterstitialClosed() {
    IsPlayingAD = false;
    curInterTime = 0;
    isReadyInterTime = false;
}
