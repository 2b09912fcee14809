// A steady-state frame of the headless game allocates nothing: the start-up has run, a few
// hundred one-shot timers re-arm themselves as they fire, routines wait on frames and
// seconds and new short routines keep starting, pooled effects are taken and recycled
// every frame, the bus dispatches with and without arguments, a save key is written and a
// countdown label is formatted.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/res/Resources.h"
#include "engine/routine/Waits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CoDelegator.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/TimeDelayCtrl.h"
#include "framework/Util.h"
#include "tests/support/AllocationCounter.h"

namespace {

// A timer that arms itself again every time it fires, through a bound method.
struct Rearm {
    float period = 0.1f;
    int fired = 0;
    void Fire() {
        ++fired;
        TimeDelayCtrl::Instance()->AddDelay(period, eng::Delegate<void()>(this, &Rearm::Fire));
    }
};

struct Listener {
    int64_t seen = 0;
    void OnGold(std::span<const eng::Value>) { ++seen; }
    void OnUpgrade(std::span<const eng::Value> args) { seen += args[0].Get<int>(); }
};

eng::Routine Ticker(int* counter, float seconds) {
    for (;;) {
        co_await eng::WaitForSeconds{seconds};
        ++*counter;
        co_await eng::NextFrame{};
    }
}

eng::Routine Short(int* counter) {
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    ++*counter;
}

// Per frame: takes pooled effects, recycles the oldest, plays a timed effect, sends messages
// and starts a short routine now and then.
class Churn : public eng::Behaviour {
    ENG_OBJECT(Churn, eng::Behaviour)
public:
    int shortDone = 0;
    int frame = 0;
    eng::Text* label = nullptr;

protected:
    void Update() override {
        ObjectPool& pool = ObjectPool::Instance();
        const int slot = frame % kLive;
        if (live_[slot]) pool.Recycle(live_[slot], frame % 2 == 0);
        live_[slot] = pool.Get("Particle", "FxEarn");
        pool.PlayFx("FX_gold", 0.25f, {1.0f, 2.0f, 3.0f}, {0.29f, 0.29f, 0.29f});
        Send::SendMsg(SendType::GoldChange);
        eng::Value args[] = {frame};
        Send::SendMsg(SendType::ProductionUpgrade, args);
        if (frame % 7 == 0) CoDelegator::Coroutine(Short(&shortDone), "Short");
        LocalSave::SetInt("ChurnFrame", frame);  // models write their keys on every change
        if (label) {
            // A countdown label; the warm-up has shown its longest text already (a label
            // allocates only when its text outgrows every earlier one).
            eng::text::FormatArg args[] = {(frame / 60) % 10, frame % 60};
            Util::SetTextFormat(label, "{0}:{1}", args);
        }
        ++frame;
    }

private:
    static constexpr int kLive = 6;
    std::array<eng::GameObject*, kLive> live_{};
};

TEST(SteadyFrame, HeadlessGameFrameWithTimersRoutinesAndPoolChurnAllocatesNothing) {
    eng::LogCapture quiet;
    eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
    eng::AppConfig config;
    config.headless = true;
    config.seed = 7;
    auto app = std::make_unique<eng::App>(config);
    app->scene().CreateGameObject("Launch")->AddComponent<Launch>();
    app->Frame();
    ASSERT_TRUE(Launch::Instance()->IsStarted());

    std::vector<Rearm> timers(300);
    for (size_t i = 0; i < timers.size(); ++i) {
        timers[i].period = 0.05f + 0.01f * static_cast<float>(i % 40);
        timers[i].Fire();
    }
    Listener listeners[5];
    for (Listener& l : listeners) {
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(&l, &Listener::OnGold));
        Send::RegisterMsg(SendType::ProductionUpgrade, BroadcastCallBack(&l, &Listener::OnUpgrade));
    }
    int ticks = 0;
    for (int i = 0; i < 20; ++i) {
        CoDelegator::Coroutine(Ticker(&ticks, 0.02f * static_cast<float>(i + 1)), "Ticker");
    }
    Churn* churn = app->scene().CreateGameObject("Churn")->AddComponent<Churn>();
    churn->label = app->scene()
                       .CreateGameObject("txtTime", std::make_unique<eng::RectTransform>())
                       ->AddComponent<eng::Text>();

    // Warm-up: every list, pool and record reaches its largest size.
    for (int i = 0; i < 600; ++i) app->Frame();
    const int firedBefore = timers[0].fired;
    const int ticksBefore = ticks;
    const int shortBefore = churn->shortDone;

    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        for (int i = 0; i < 600; ++i) app->Frame();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    // The work really ran while counting.
    EXPECT_GT(timers[0].fired, firedBefore);
    EXPECT_GT(ticks, ticksBefore);
    EXPECT_GT(churn->shortDone, shortBefore);
    EXPECT_GT(listeners[0].seen, 0);
    EXPECT_GE(TimeDelayCtrl::Instance()->RunningCount(), 300u);

    for (Listener& l : listeners) {
        Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(&l, &Listener::OnGold));
        Send::UnregisterMsg(SendType::ProductionUpgrade,
                            BroadcastCallBack(&l, &Listener::OnUpgrade));
    }
    app.reset();
    eng::Resources::SetContentRoot(GG_CONTENT_DIR);
}

}  // namespace
