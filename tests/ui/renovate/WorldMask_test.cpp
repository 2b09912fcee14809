// The masked world transition on the real content: the cover closes, the world changes and
// the scene is rebuilt under it, the renovate window closes under it, and the cover opens.
#include "tests/ui/renovate/RenovateFixture.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "framework/Send.h"
#include "model/GuideMgr.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "ui/RenovateWindow.h"
#include "ui/WorldMaskWindow.h"

namespace renovate {
namespace {

using Transition = GameFixture;

int ViewWorld() {
    WorldViewMgr* mgr = WorldViewMgr::Instance();
    WorldView* view = mgr ? mgr->curWorldView : nullptr;
    return view && view->worldInfo ? view->worldInfo->refWorld.Index : -1;
}

bool SceneBuiltFor(int world, const eng::LogCapture& log);

// What the game looked like when WorldChange arrived (after the scene's own handler).
struct WorldChangeProbe {
    int calls = 0;
    float at = -1;
    float coverScale = -1;
    bool renovateOpen = false;
    bool maskOpen = false;
    bool sceneBuilt = false;
    const eng::LogCapture* log = nullptr;
    void OnWorldChange(std::span<const eng::Value>) {
        ++calls;
        sceneBuilt = SceneBuiltFor(kFirstWorld + 1, *log);
        at = eng::Time::time();
        WorldMaskWindow* mask = WorldMaskWindow::Instance();
        maskOpen = mask->hasOpen;
        coverScale = mask->animFarmMask->transform()->localScale().x;
        renovateOpen = RenovateWindow::Instance()->hasOpen;
    }
};

// The scene has been rebuilt for `world`: its view is current, or, while the content ships
// no template for it, the scene has looked for that world's template (and said so).
bool SceneBuiltFor(int world, const eng::LogCapture& log) {
    return ViewWorld() == world ||
           log.Count("no world template Prefab/World/World_" + std::to_string(world)) == 1;
}

struct Counter {
    int a = 0, b = 0, c = 0;
    void A() { ++a; }
    void B() { ++b; }
    void C() { ++c; }
};

TEST_F(Transition, CoverTimeIsTheLengthOfTheAppearClip) {
    Boot();
    WorldMaskWindow* mask = WorldMaskWindow::Instance();
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->animFarmMask, nullptr);
    EXPECT_FLOAT_EQ(mask->animMaskTime, kCoverSeconds);
    EXPECT_EQ(mask->windowInfo()->windowType, WindowType::Tips);  // above the renovate window
}

TEST_F(Transition, CoverClosesThenTheWorldChangesUnderItThenItOpensAndTheWindowCloses) {
    LocalSave::SetInt("GUIDE_ID", 3);  // the tutorial's renovate step
    Boot();
    MaxAllLines();
    SetCoin(kWorld101Price);
    // The main screen's renovate button: the window opens and the tutorial step is done.
    WindowMgr::Instance().OpenWindow<RenovateWindow>();
    GuideMgr::Instance().NextGuide(GuideType::NextWorld);
    RenovateWindow* w = RenovateWindow::Instance();
    WorldMaskWindow* mask = WorldMaskWindow::Instance();
    ASSERT_TRUE(w && mask && mask->animFarmMask);
    Seconds(0.5f);

    eng::LogCapture cap;
    WorldChangeProbe probe;
    probe.log = &cap;
    Send::RegisterMsg(SendType::WorldChange,
                      BroadcastCallBack(&probe, &WorldChangeProbe::OnWorldChange));
    TapOn(w->btnRenovate->transform());
    ASSERT_TRUE(mask->hasOpen);
    const float tapped = eng::Time::time();
    // Each frame: the cover's state as it changes, until the mask window has closed.
    std::vector<std::string> states;
    float uncoverAt = -1, closedAt = -1;
    for (int i = 0; i < 600 && mask->hasOpen; ++i) {
        const std::string now(mask->animFarmMask->currentStateName());
        if (states.empty() || states.back() != now) states.push_back(now);
        if (now == "Uncovering" && uncoverAt < 0) uncoverAt = eng::Time::time();
        if (probe.calls == 1 && w->hasOpen)
            ADD_FAILURE() << "renovate window open after the change";
        app->Frame();
    }
    closedAt = eng::Time::time();
    Send::UnregisterMsg(SendType::WorldChange,
                        BroadcastCallBack(&probe, &WorldChangeProbe::OnWorldChange));

    // Covering from the tap on, then uncovering (the held "Covered" pose may be skipped when
    // the open trigger comes in the frame the cover clip ends).
    std::erase(states, std::string("Covered"));
    EXPECT_EQ(states, (std::vector<std::string>{"Covering", "Uncovering"}));
    ASSERT_EQ(probe.calls, 1);
    // The world changed with the scene fully covered, one cover time after the tap, while the
    // renovate window and the mask were still open.
    EXPECT_TRUE(probe.maskOpen);
    EXPECT_TRUE(probe.renovateOpen);
    EXPECT_TRUE(probe.sceneBuilt);
    EXPECT_NEAR(probe.coverScale, 1.0f, 0.01f);
    EXPECT_GE(probe.at - tapped, kCoverSeconds - 2 * kStep);
    EXPECT_LE(probe.at - tapped, kCoverSeconds + 3 * kStep);
    EXPECT_GE(uncoverAt, probe.at);
    EXPECT_GE(closedAt - probe.at, kCoverSeconds - kStep);
    EXPECT_FALSE(mask->hasOpen);
    EXPECT_FALSE(w->hasOpen);
    // The new world, and what its start shows of the tutorial: it is over, no scene tip.
    EXPECT_EQ(CurWorld(), kFirstWorld + 1);
    EXPECT_TRUE(SceneBuiltFor(kFirstWorld + 1, cap));
    EXPECT_FALSE(GuideMgr::Instance().InGuide());
    eng::Transform* tip = WorldViewMgr::Instance()->guideTipTr;
    EXPECT_TRUE(!tip || !tip->gameObject()->activeInHierarchy());
    EXPECT_EQ(WindowMgr::Instance().openTipList().size(), 0u);
}

TEST_F(Transition, EachOpeningRunsItsActionOnceAndACallDuringATransitionIsIgnored) {
    Boot();
    WorldMaskWindow* mask = WorldMaskWindow::Instance();
    ASSERT_NE(mask, nullptr);
    Counter n;
    mask->OpenWindow({&n, &Counter::A});
    Seconds(0.5f * kCoverSeconds);
    eng::LogCapture cap;
    mask->OpenWindow({&n, &Counter::B});  // while covering
    EXPECT_EQ(cap.Count("a transition is already running"), 1);
    Seconds(kCoverSeconds);
    EXPECT_EQ(n.a, 1);
    mask->OpenWindow({&n, &Counter::B});  // while uncovering
    Seconds(2 * kCoverSeconds);
    EXPECT_FALSE(mask->hasOpen);
    EXPECT_EQ(n.a, 1);
    EXPECT_EQ(n.b, 0);
    // The next opening runs its own action only, and starts from the hidden pose again.
    mask->OpenWindow({&n, &Counter::C});
    EXPECT_EQ(mask->animFarmMask->currentStateName(), "Hidden");
    Seconds(3 * kCoverSeconds);
    EXPECT_EQ(n.a, 1);
    EXPECT_EQ(n.b, 0);
    EXPECT_EQ(n.c, 1);
}

TEST_F(Transition, WhileTheMaskIsOpenTheCameraIsHeldAndTapsReachNothingBelow) {
    Boot();
    MaxAllLines();
    SetCoin(kWorld101Price);
    WindowMgr::Instance().OpenWindow<RenovateWindow>();
    RenovateWindow* w = RenovateWindow::Instance();
    Seconds(0.5f);
    Counter n;
    WorldMaskWindow::Instance()->OpenWindow({&n, &Counter::A});
    EXPECT_TRUE(WindowMgr::Instance().IsTipOpen());
    // The renovate button lies under the catcher: a tap there buys nothing more.
    TapOn(w->btnClose->transform());
    EXPECT_TRUE(w->hasOpen);
    Seconds(3 * kCoverSeconds);
    EXPECT_EQ(n.a, 1);
    EXPECT_FALSE(WindowMgr::Instance().IsTipOpen());
}

}  // namespace
}  // namespace renovate
