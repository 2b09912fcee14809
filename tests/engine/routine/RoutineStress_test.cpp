// Random starts, stops, nesting, joins and host destruction, done from inside routine steps
// and behaviour updates. Under the sanitizers any step resumed after its frame was freed
// fails; afterwards every frame must be back in the pool.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/routine/RoutineHost.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"

namespace {

// The state shared by the driver and all workers. Hosts are held as weak references and handles
// may be stale, so random picks often hit objects that are already gone.
struct Chaos {
    eng::App* app = nullptr;
    eng::Random rng{1};
    std::vector<eng::Ref<eng::RoutineHost>> hosts;
    std::vector<eng::RoutineHandle> handles;
    int steps = 0;

    // Makes up to four picks, since a pick may be a destroyed host. It can still return null while
    // live hosts exist, so each caller checks.
    eng::RoutineHost* Host() {
        for (int i = 0; i < 4 && !hosts.empty(); ++i)
            if (auto* h =
                    hosts[static_cast<size_t>(rng.Range(0, static_cast<int>(hosts.size())))].Get())
                return h;
        return nullptr;
    }
    // The handle may be empty, finished, stopped or even that of the routine now running. Stopping
    // and joining must cope with all of these.
    eng::RoutineHandle Handle() {
        return handles.empty()
                   ? eng::RoutineHandle{}
                   : handles[static_cast<size_t>(rng.Range(0, static_cast<int>(handles.size())))];
    }
    void Act(int depth);
};

// Routines reach the state through this pointer, which is null outside a run.
Chaos* g_chaos = nullptr;

eng::Routine Worker(int depth, int length);

// Waits a frame before looking at the pointer, and goes deeper only below depth 3, so Worker and
// Nested cannot call each other forever.
eng::Routine Nested(int depth) {
    co_await eng::NextFrame{};
    if (g_chaos && depth < 3) co_await Worker(depth + 1, 2);
}

eng::Routine Worker(int depth, int length) {
    for (int i = 0; i < length; ++i) {
        // Looked up afresh on each pass, after any suspension.
        Chaos& c = *g_chaos;
        ++c.steps;
        c.Act(depth);
        switch (c.rng.Range(0, 5)) {
            case 0:
                co_await eng::NextFrame{};
                break;
            case 1:
                co_await eng::WaitForSeconds{c.rng.Range(0.0f, 0.1f)};
                break;
            case 2:
                co_await eng::EndOfFrame{};
                break;
            case 3:
                co_await c.Handle();
                break;
            case 4:
                if (depth < 3)
                    co_await Nested(depth);
                else
                    co_await eng::NextFrame{};
                break;
        }
    }
}

void Chaos::Act(int depth) {
    // Drops the oldest 200, so 401 handles become 201 and the list stays bounded.
    if (handles.size() > 400) handles.erase(handles.begin(), handles.begin() + 200);
    switch (rng.Range(0, 9)) {
        case 0:
        case 1:
        case 7:
            // The driver acts at depth 0, so started workers have depths 1 to 4 and the chain of
            // starts ends there.
            if (auto* h = Host(); h && depth < 4)
                handles.push_back(h->StartRoutine(Worker(depth + 1, rng.Range(1, 6))));
            break;
        case 2:
            if (auto* h = Host()) h->StopRoutine(Handle());
            break;
        case 3:
            eng::RoutineScheduler::Instance().Stop(Handle());
            break;
        case 4:
            // The extra one in six chance, and one in ten for the immediate form below, keeps
            // hosts from dying out too soon.
            if (auto* h = Host(); h && rng.Range(0, 6) == 0) app->scene().Destroy(h->gameObject());
            break;
        case 5:
            if (auto* h = Host(); h && rng.Range(0, 10) == 0)
                app->scene().DestroyImmediate(h->gameObject());
            break;
        case 6:
            if (auto* h = Host()) h->gameObject()->SetActive(!h->gameObject()->activeSelf());
            break;
        case 8:
            // Entries of destroyed hosts are never removed, so this caps all hosts ever created in
            // a run at 40, the first ten included.
            if (hosts.size() < 40) {
                auto* go = app->scene().CreateGameObject("host");
                hosts.emplace_back(go->AddComponent<eng::RoutineHost>());
            }
            break;
    }
}

class Driver : public eng::Behaviour {
    ENG_OBJECT(Driver, eng::Behaviour)
protected:
    // Six actions a frame keep the churn going even when no worker is left alive.
    void Update() override {
        for (int i = 0; i < 6; ++i) g_chaos->Act(0);
    }
};

class RoutineStress : public testing::TestWithParam<uint32_t> {};

TEST_P(RoutineStress, RandomStartsStopsAndHostLossNeverResumeAFreedFrame) {
    eng::LogCapture log;  // starts on inactive hosts are refused and logged
    // Compared as a difference, since frames may already be in use before this test.
    const uint64_t framesBefore = eng::FramePool::inUse();
    {
        eng::AppConfig config;
        config.headless = true;
        config.seed = GetParam();
        eng::App app(config);
        Chaos chaos;
        chaos.app = &app;
        // The same seed drives the application and the actions, so a failing seed can be run
        // again.
        chaos.rng.InitState(GetParam());
        g_chaos = &chaos;
        app.scene().CreateGameObject("driver")->AddComponent<Driver>();
        for (int i = 0; i < 10; ++i) {
            auto* go = app.scene().CreateGameObject("host");
            chaos.hosts.emplace_back(go->AddComponent<eng::RoutineHost>());
        }
        for (int frame = 0; frame < 400; ++frame) {
            app.Frame();
            ASSERT_GE(eng::RoutineScheduler::Instance().runningCount(), 0);
        }
        EXPECT_GT(chaos.steps, 400);  // the churn really ran
        // Chaos is destroyed before the app, being declared later, so the pointer is cleared
        // before either goes.
        g_chaos = nullptr;
    }
    // Checked after the block because the app's destruction must end the routines still waiting.
    EXPECT_EQ(eng::RoutineScheduler::Instance().runningCount(), 0);
    EXPECT_EQ(eng::FramePool::inUse(), framesBefore);  // every frame went back to the pool
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoutineStress, testing::Values(1u, 2u, 5u, 42u));

}  // namespace
