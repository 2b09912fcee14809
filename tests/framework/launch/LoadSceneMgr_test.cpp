/*
 * Drives a scene load through frames and checks the progress messages and the state change that
 * follow. The fixture registers a probe for LoadingProgress, and each test may hand the manager a
 * StepLoader before calling LoadScene. Progress values then travel from the loader through the
 * manager and Send to the probe, while GameStateMgr shows the current state.
 */
#include "framework/LoadSceneMgr.h"

#include "engine/log/Log.h"
#include "framework/GameStateMgr.h"
#include "framework/Send.h"
#include "tests/framework/launch/AppFixture.h"

#include <string>
#include <vector>

namespace {

// A loader that needs `steps` progress reads to finish.
class StepLoader : public LoadSceneMgr::SceneLoader {
public:
    explicit StepLoader(int steps) : steps_(steps) {}
    void Begin(std::string_view sceneName) override {
        begun.emplace_back(sceneName);
        done_ = 0;
    }
    // Counts its own reads, so polling is what moves the load on. With 4 steps, successive reads
    // give 0, 0.25, 0.5, 0.75 and then 1.
    float Progress() const override {
        float p = static_cast<float>(done_) / static_cast<float>(steps_);
        ++done_;
        return p > 1.0f ? 1.0f : p;
    }
    std::vector<std::string> begun;

private:
    int steps_;
    mutable int done_ = 0;
};

struct ProgressProbe {
    std::vector<float> seen;
    void OnProgress(std::span<const eng::Value> objs) { seen.push_back(objs[0].Get<float>()); }
    // Builds a new callback from the same object and method on each call, so the one passed to
    // UnregisterMsg is not the registered instance itself.
    BroadcastCallBack cb() { return BroadcastCallBack(this, &ProgressProbe::OnProgress); }
};

struct LoadScene : AppFixture {
    LoadSceneMgr mgr;
    ProgressProbe probe;
    LoadScene() { Send::RegisterMsg(SendType::LoadingProgress, probe.cb()); }
    ~LoadScene() override { Send::UnregisterMsg(SendType::LoadingProgress, probe.cb()); }
};

TEST_F(LoadScene, BackgroundLoadSendsProgressEveryFrameThenSwitchesState) {
    StepLoader loader(4);
    mgr.SetLoader(&loader);
    mgr.LoadScene("Game", GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    ASSERT_EQ(loader.begun.size(), 1u);
    EXPECT_EQ(loader.begun[0], "Game");
    Frames(6);
    // The fifth read returns 1 and ends the load without being broadcast, so four values arrive.
    EXPECT_EQ(probe.seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
}

TEST_F(LoadScene, SynchronousLoadSwitchesAtOnceWithoutProgress) {
    StepLoader loader(1);
    mgr.SetLoader(&loader);
    loader.Progress();  // already primed: reports done
    mgr.LoadScene("Game", GameState::Battle, true);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    EXPECT_TRUE(probe.seen.empty());
}

TEST_F(LoadScene, WithoutALoaderTheLoadIsLoggedAndTheStateStillMovesOn) {
    eng::LogCapture cap;
    mgr.LoadScene("Game", GameState::Main);
    Frames(1);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "no scene loader"), 1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_TRUE(probe.seen.empty());
}

}  // namespace
