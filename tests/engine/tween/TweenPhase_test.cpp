// Tweens driven by the app's tween phase: scaled tweens follow Time's time scale, unscaled
// ones the real frame step (a window's open animation plays while the game is paused).
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {

TEST(TweenPhase, AppFramesAdvanceScaledAndUnscaledTweensByTheirOwnClocks) {
    AppConfig config;
    config.headless = true;
    config.seed = 1;
    App app(config);
    TweenManager tweens;
    app.AddSystem(FramePhase::Tweens, &tweens);
    Transform* a = app.scene().CreateGameObject("a")->transform();
    Transform* b = app.scene().CreateGameObject("b")->transform();
    tweens.Move(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Tween window = tweens.Scale(b, 0.0f, 0.5f).SetEase(Ease::Linear).SetUnscaledTime();
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 15; ++i) app.Frame();  // a quarter second of frames at 1/60 s
    EXPECT_EQ(a->position(), Vector3(0.0f));
    EXPECT_NEAR(b->localScale().x, 0.5f, 1e-3f);
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 15; ++i) app.Frame();
    EXPECT_NEAR(a->position().x, 0.5f, 1e-3f);
    EXPECT_FALSE(window.IsActive());
    EXPECT_EQ(b->localScale(), Vector3(0.0f));
}

}  // namespace
}  // namespace eng
