#pragma once
// An ad layer on a scripted provider: an active scene holding the AdManager, an in-memory
// save store, a fake wall clock and a recorder of every analytics event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/FakeClock.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "sdk/AdManager.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/SDKBundle.h"
#include "sdk/ScriptedAdProvider.h"

namespace sdktest {

struct EventRecorder : AnalyticsSink {
    std::vector<std::string> names;
    void Record(int64_t, std::string_view name) override { names.emplace_back(name); }
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& s : names) n += s == name;
        return n;
    }
};

// Counts its calls; bound as the ad callbacks.
struct CallCounter {
    int calls = 0;
    void Call() { ++calls; }
    AdCallback cb() { return AdCallback(this, &CallCounter::Call); }
};

struct SdkFixture : ::testing::Test {
    eng::Scene scene;
    eng::KeyValueStore store;
    eng::FakeClock clock{static_cast<int64_t>(1'800'000'000) * eng::Clock::kTicksPerSecond};
    EventRecorder events;
    AdManager* ads = nullptr;
    ScriptedAdProvider* provider = nullptr;
    SDKSettings settings;

    void SetUp() override {
        eng::Scene::SetInstance(&scene);
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::Clock::SetInstance(&clock);
        SDKBundle::Instance().SetSink(&events);
        SDKBundle::Instance().SetProviderOverride("");
        settings.interstitialIntervalTime = 30;
        ads = AdManager::Instance();
        ASSERT_NE(ads, nullptr);
        StartAds();
        events.names.clear();
    }
    void TearDown() override {
        SDKBundle::Instance().SetSink(nullptr);
        eng::Clock::SetInstance(nullptr);
        LocalSave::Bind(nullptr);
        eng::Scene::SetInstance(nullptr);
    }
    // (Re)initialises the ad layer on a fresh scripted provider, as a new run would.
    void StartAds() {
        ads->Init(settings);
        auto p = std::make_unique<ScriptedAdProvider>();
        provider = p.get();
        ads->SetProvider(std::move(p));
    }
    // Advances the ad layer by `seconds` in frames of `step`.
    void Play(float seconds, float step = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) ads->Tick(step);
    }
};

}  // namespace sdktest
