// The worker's body: animation events of its clips reach the worker and the station, and the
// eyes blink on their own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "scene/AnimEvent.h"
#include "scene/Eyes.h"
#include "tests/scene/workers/WorkerScene.h"

namespace {

using workers::kDt;
using workers::WorkerScene;

// Brings the scene to a built world with the tutorial done, then runs 1.1 s so that the worker's
// first second in Born is over and each test starts with it idle.
struct Body : WorkerScene {
    void SetUp() override {
        WorkerScene::SetUp();
        FinishTutorial();
        BuildWorld();
        Seconds(1.1f);
    }
};

// Walks one service as far as the cutting: the worker comes to the customer and waits, leaves that
// wait, and reaches Work only after Fetch has given it the table. The steps have to run in this
// order, since each Until picks up from the state the last one reached.
TEST_F(Body, TheCutClipsEventChopsOnTheStationsGrillWhileTheWorkerCuts) {
    CashierView* w = worker(0);
    CustomerView* c = Customer({-1, 0, -4}, 1);
    ASSERT_TRUE(Until([&] { return w->state == CashierState::Wait; }));
    ASSERT_TRUE(Until([&] { return w->state != CashierState::Wait; }));
    Fetch(c, table(0, 0));
    ASSERT_TRUE(Until([&] { return w->state == CashierState::Work; }));
    eng::Animator* grill = station(0)->animGrill;
    ASSERT_NE(grill, nullptr);
    // An unlocked line's grill shows.
    Util::SetExpandActive(station(0)->grillTr->gameObject(), true);
    // Checked before the wait below, so that Chop can only come from an event raised after this
    // point.
    EXPECT_TRUE(grill->IsInState("Idle"));
    // The body's "cut" clip raises "Cut" half-way through each cycle.
    EXPECT_TRUE(Until([&] { return grill->IsInState("Chop"); }, 1.0f));
}

// Both entry points, OnAnimationEvent and Event, must pass their string on unchanged and in call
// order.
TEST_F(Body, AnimEventForwardsEveryEventStringToItsListeners) {
    AnimEvent* events = worker(0)->animEvent;
    ASSERT_NE(events, nullptr);
    struct Listener {
        std::vector<std::string> got;
        // Copies the text, because a string_view may not outlive the call.
        void On(std::string_view s) { got.emplace_back(s); }
    } listener;
    events->action.Add(&listener, &Listener::On);
    events->OnAnimationEvent("DigOut");
    events->Event("Anything");
    // The listener is a local, so it is taken off again before it goes out of scope.
    events->action.Remove(&listener, &Listener::On);
    EXPECT_EQ(listener.got, (std::vector<std::string>{"DigOut", "Anything"}));
    // The worker ignores what it does not know and what needs a table point it lacks.
    worker(0)->AnimEvent("Anything");
    worker(0)->AnimEvent("Cut");
    worker(0)->AnimEvent("DigOut");
    EXPECT_EQ(worker(0)->state, CashierState::Idle);
}

// Builds by hand the tree head, eyes, eye, then eyeL and eyeR. The Eyes component is left to each
// test, which adds it once the tree and its placements are complete.
struct Blink : WorkerScene {
    eng::GameObject* head = nullptr;
    eng::Animator* eyesAnim = nullptr;
    eng::Transform* eyeL = nullptr;
    eng::Transform* eyeR = nullptr;
    void SetUp() override {
        WorkerScene::SetUp();
        eng::Scene& scene = app->scene();
        head = scene.CreateGameObject("head");
        eng::GameObject* eyes = scene.CreateGameObject("eyes");
        eyes->transform()->SetParent(head->transform(), false);
        eyesAnim = eyes->AddComponent<eng::Animator>();
        eyesAnim->SetController(eng::AnimatorController::Parse(
            R"({ "parameters": [ { "name": "idleNum", "type": "int" } ],
                 "clips": [ { "name": "open", "length": 1 } ],
                 "states": [ { "name": "Open", "clip": "open" } ], "defaultState": "Open" })",
            "eyes"));
        eng::GameObject* eye = scene.CreateGameObject("eye");
        eye->transform()->SetParent(eyes->transform(), false);
        eyeL = scene.CreateGameObject("eyeL")->transform();
        eyeR = scene.CreateGameObject("eyeR")->transform();
        eyeL->SetParent(eye->transform(), false);
        eyeR->SetParent(eye->transform(), false);
        // The two eyes differ in x, y and scale, so a test can tell which value was copied,
        // mirrored or kept.
        eyeL->SetLocalPosition({-0.25f, 0.1f, 0.2f});
        eyeL->SetLocalScale(eng::Vector3(1.3f));
        eyeR->SetLocalPosition({0.31f, 0.12f, 0.2f});
        eyeR->SetLocalScale(eng::Vector3(0.9f));
    }
};

// Reads idleNum after every frame and records each change. At 60 frames a second the loop covers
// 30 s; even the slowest rhythm, 4 s open and 1 s away, gives changes at 4, 5, 9, 10 and so on up
// to 29, which is more than the ten asked for.
TEST_F(Blink, EyesLookAwayForOneSecondEveryThreeOrFourWholeSeconds) {
    head->AddComponent<Eyes>();
    struct Change {
        int value;
        float at;
    };
    std::vector<Change> changes;
    int last = eyesAnim->GetInteger("idleNum");
    const float start = Now();
    for (int i = 0; i < 60 * 30; ++i) {
        app->Frame();
        const int v = eyesAnim->GetInteger("idleNum");
        if (v != last) changes.push_back({v, Now() - start});
        last = v;
    }
    ASSERT_GE(changes.size(), 10u);
    // Starting from 0 makes the first gap count from the start of the run, so the first look is
    // held to the same three or four seconds.
    float prev = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        const float gap = changes[i].at - prev;
        prev = changes[i].at;
        // Changes alternate: even entries turn to a look from 2 to 12, odd ones return to 0.
        if (i % 2 == 0) {
            EXPECT_GE(changes[i].value, 2) << i;
            EXPECT_LE(changes[i].value, 12) << i;
            // A change is seen only at a frame's end, hence two frames of tolerance; a gap of 3.5
            // s would still fail both checks.
            const bool three = std::abs(gap - 3.0f) < 2 * kDt;
            const bool four = std::abs(gap - 4.0f) < 2 * kDt;
            EXPECT_TRUE(three || four) << "open for " << gap << " s before look " << i;
        } else {
            EXPECT_EQ(changes[i].value, 0) << i;
            EXPECT_NEAR(gap, 1.0f, 2 * kDt) << i;
        }
    }
}

// The right eye gets the left one's x mirrored, -0.25 to 0.25, and its scale of 1.3 in place of
// 0.9.
TEST_F(Blink, RefreshEyePutsBothEyesSymmetricAtTheFirstEyesRecordedPlaceAndScale) {
    Eyes* eyes = head->AddComponent<Eyes>();
    eyes->RefreshEye();
    EXPECT_FLOAT_EQ(eyeL->localPosition().x, -0.25f);
    EXPECT_FLOAT_EQ(eyeR->localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(eyeR->localPosition().y, 0.12f) << "y kept";
    EXPECT_FLOAT_EQ(eyeR->localScale().x, 1.3f);
    EXPECT_FLOAT_EQ(eyeR->localScale().z, 1.3f);
    // Later calls restore the recorded placement, not the current one.
    eyeL->SetLocalPosition({-0.6f, 0.1f, 0.2f});
    eyeL->SetLocalScale(eng::Vector3(2.0f));
    eyes->RefreshEye();
    EXPECT_FLOAT_EQ(eyeL->localPosition().x, -0.25f);
    EXPECT_FLOAT_EQ(eyeL->localScale().y, 1.3f);
}

TEST_F(Blink, EyesWithoutTheirChildrenDoNothing) {
    eng::GameObject* bare = app->scene().CreateGameObject("bare");
    Eyes* eyes = bare->AddComponent<Eyes>();
    // 300 frames are five seconds, longer than the four after which a first look would be due.
    Frames(300);
    eyes->RefreshEye();
    EXPECT_EQ(eyes->ani, nullptr);
}

}  // namespace
