// The tutorial finger's figure eight.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/reward/RewardFixture.h"
#include "ui/FingerGuideProxy.h"

namespace rewardtest {
namespace {

using Finger = RewardFixture;

// Both circles touch at the origin and start downwards. The left one, centred on (-50, 0),
// therefore runs clockwise and the right one, centred on (50, 0), counter-clockwise. No app frame
// runs, so the position depends on the Step calls alone. The point at 9 s shows the left loop
// coming round again.
TEST_F(Finger, RunsAClockwiseLoopLeftThenACounterClockwiseLoopRightThroughTheOrigin) {
    UIRootTwoD* root = WindowMgr::Instance().EnsureRoot();
    ASSERT_NE(root, nullptr);
    eng::GameObject* tpl = LocalAssetMgr::Instance().Load_UIPrefab("FingerGuide");
    ASSERT_NE(tpl, nullptr);
    eng::GameObject* go = eng::Scene::Instance()->Instantiate(tpl, root->normalCanvas);
    auto* finger = go->GetComponent<FingerGuideProxy>();
    ASSERT_NE(finger, nullptr);
    ASSERT_NE(finger->teachRT, nullptr);
    ASSERT_NE(finger->trailRenderer, nullptr);
    finger->speed = 90;
    finger->radius = 50;
    // Showing the finger restarts its path, so it is toggled once speed and radius are set.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(finger->teachRT->anchoredPosition(), eng::Vector2(0, 0));
    struct Point {
        float after;  // seconds from the start
        float x, y;
    };
    // 90 degrees a second: each loop takes 4 s.
    const Point path[] = {{1, -50, -50}, {2, -100, 0}, {3, -50, 50}, {4, 0, 0},    {5, 50, -50},
                          {6, 100, 0},   {7, 50, 50},  {8, 0, 0},    {9, -50, -50}};
    float t = 0;
    for (const Point& p : path) {
        // Each step turns 4.5 degrees, twenty to a second. The small tolerance stops rounding in t
        // from adding an extra step.
        for (; t < p.after - 1e-4f; t += 0.05f) finger->Step(0.05f);
        const eng::Vector2 at = finger->teachRT->anchoredPosition();
        EXPECT_NEAR(at.x, p.x, 0.5f) << "after " << p.after << " s";
        EXPECT_NEAR(at.y, p.y, 0.5f) << "after " << p.after << " s";
    }
    // Shown again, it starts from the origin.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(finger->teachRT->anchoredPosition(), eng::Vector2(0, 0));
    // One long step must land where twenty short ones do.
    finger->Step(1);
    EXPECT_NEAR(finger->teachRT->anchoredPosition().y, -50, 0.5f);
}

}  // namespace
}  // namespace rewardtest
