// A steady-state frame of the headless app allocates nothing: hundreds of behaviours
// updating, routines waiting for frames and seconds, routines started and stopped every
// frame, objects shown, hidden and re-parented, events and delegates invoked with value
// arrays, child paths looked up.
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/platform/App.h"
#include "engine/routine/RoutineHost.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
#include "tests/support/AllocationCounter.h"

namespace {

using eng::Value;

struct Bus {
    eng::Event<std::span<const Value>> changed;
};
Bus g_bus;

class Mover : public eng::Behaviour {
    ENG_OBJECT(Mover, eng::Behaviour)
public:
    int received = 0;
    void OnChanged(std::span<const Value> args) {
        if (!args.empty()) received += args[0].Get<int>();
    }

protected:
    void Awake() override { g_bus.changed.Add(this, &Mover::OnChanged); }
    void OnDestroy() override { g_bus.changed.Remove(this, &Mover::OnChanged); }
    void Update() override {
        eng::Transform* t = transform();
        t->SetLocalPosition(t->localPosition() + eng::Vector3(eng::Time::deltaTime(), 0, 0));
        t->SetLocalEulerAngles({0, eng::Time::time() * 10, 0});
        (void)t->position();
        (void)t->forward();
    }
};

eng::Routine FrameLoop(int* ticks) {
    for (;;) {
        co_await eng::NextFrame{};
        ++*ticks;
    }
}

eng::Routine SecondsLoop(int* ticks, float period) {
    for (;;) {
        co_await eng::WaitForSeconds{period};
        ++*ticks;
        co_await eng::WaitForSecondsRealtime{period};
        co_await eng::EndOfFrame{};
    }
}

eng::Routine Short(int* ticks) {
    co_await eng::NextFrame{};
    ++*ticks;
    co_await eng::WaitForSeconds{0.05f};
    ++*ticks;
}

// Drives the churn from inside a frame, as game code would.
class Driver : public eng::Behaviour {
    ENG_OBJECT(Driver, eng::Behaviour)
public:
    eng::RoutineHost* host = nullptr;
    eng::GameObject* a = nullptr;
    eng::GameObject* b = nullptr;
    std::array<eng::GameObject*, 20> pooled{};
    std::array<eng::RoutineHandle, 8> churn{};
    int ticks = 0;
    int found = 0;

protected:
    void Update() override {
        const int64_t f = eng::Time::frameCount();
        // start/stop churn: one routine stopped (maybe already ended) and one started
        const size_t slot = static_cast<size_t>(f) % churn.size();
        host->StopRoutine(churn[slot]);
        churn[slot] = host->StartRoutine(Short(&ticks));
        // pooled objects shown, hidden and moved between parents
        for (size_t i = 0; i < pooled.size(); ++i) {
            eng::GameObject* go = pooled[i];
            if ((f + static_cast<int64_t>(i)) % 3 == 0) go->SetActive(!go->activeSelf());
            if ((f + static_cast<int64_t>(i)) % 5 == 0)
                go->transform()->SetParent(
                    go->transform()->parent() == a->transform() ? b->transform() : a->transform(),
                    false);
        }
        // bus-style dispatch with a reused argument array
        const std::array<Value, 2> args{Value(1), Value(eng::Time::deltaTime())};
        g_bus.changed.Invoke(args);
        if (a->transform()->Find("slot_0") || b->transform()->Find("slot_0")) ++found;
        if (gameObject()->scene()->FindObjectOfType<Driver>() == this) ++found;
        (void)eng::Random::Shared().Range(0, 100);
    }
};

TEST(SteadyFrame, HeadlessFramesAllocateNothingAfterWarmUp) {
    eng::AppConfig config;
    config.headless = true;
    config.seed = 3;
    eng::App app(config);
    eng::Scene& scene = app.scene();

    eng::GameObject* root = scene.CreateGameObject("Root");
    auto* host = root->AddComponent<eng::RoutineHost>();
    int frameTicks = 0, secondTicks = 0;
    for (int i = 0; i < 300; ++i) {
        eng::GameObject* go = scene.CreateGameObject("mover", root->transform());
        go->AddComponent<Mover>();
    }
    for (int i = 0; i < 100; ++i) host->StartRoutine(FrameLoop(&frameTicks));
    for (int i = 0; i < 100; ++i)
        host->StartRoutine(SecondsLoop(&secondTicks, 0.01f * (1 + i % 7)));

    auto* driver = root->AddComponent<Driver>();
    driver->host = host;
    driver->a = scene.CreateGameObject("A", root->transform());
    driver->b = scene.CreateGameObject("B", root->transform());
    for (size_t i = 0; i < driver->pooled.size(); ++i) {
        driver->pooled[i] =
            scene.CreateGameObject("slot_" + std::to_string(i), driver->a->transform());
        driver->pooled[i]->AddComponent<Mover>();
    }

    for (int i = 0; i < 240; ++i) app.Frame();  // warm-up: lists and pools reach their sizes
    const int before = frameTicks;
    gg::test::AllocationScope window;
    for (int i = 0; i < 600; ++i) app.Frame();
    EXPECT_EQ(window.count(), 0);

    // The frames really did the work.
    EXPECT_EQ(frameTicks - before, 100 * 600);
    EXPECT_GT(secondTicks, 1000);
    EXPECT_GT(driver->ticks, 600);
    EXPECT_GT(driver->found, 600);
    EXPECT_GT(root->transform()->GetChild(0)->gameObject()->GetComponent<Mover>()->received, 600);
    // The 200 loops never end; of the 8 churn slots only the few most recent still run.
    const int running = eng::RoutineScheduler::Instance().runningCount();
    EXPECT_GT(running, 200);
    EXPECT_LE(running, 208);
}

}  // namespace
