// Per-frame input: button and touch transitions, the mouse reported as touch 0, the first
// finger driving the primary pointer, presses shorter than a frame, and the scripted
// gestures of the headless app.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

// Input keeps its state in statics shared by the whole test program, so it is reset on both sides
// of each test; a button or finger left down by one test would otherwise show up in the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // One call is one frame, and the list holds all the events that frame receives. Calling it
    // with no argument is a frame without input, which is how the tests see the Down, Up and Ended
    // reports expire.
    void Frame(std::vector<InputEvent> e = {}) { Input::BeginFrame(e); }
    static InputEvent M(InputEventType t, float x, float y) { return InputEvent::Mouse(t, {x, y}); }
    static InputEvent F(InputEventType t, int id, float x, float y) {
        return InputEvent::Finger(t, id, {x, y});
    }
};

TEST_F(InputTest, LeftButtonIsDownHeldAndUpOnTheRightFramesAndIsAlsoTouchZero) {
    Frame({M(InputEventType::MouseDown, 10, 20)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // With no new event the button is still held, but the Down report is gone and the touch turns
    // from Began to Stationary.
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Frame({M(InputEventType::MouseMove, 15, 20)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position of the frame before: 15 - 10 = 5 along x.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    Frame({M(InputEventType::MouseUp, 15, 20)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch is still listed on the release frame, so that callers can read its Ended
    // phase; it leaves the list one frame later.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, RightButtonIsNoTouch) {
    // The last argument is the button index. Only button 0 is mirrored as a touch.
    Frame({InputEvent::Mouse(InputEventType::MouseDown, {1, 1}, 1)});
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameAreSeenOnTwoFrames) {
    // Delivering the release at once would hide the press from code that polls once a frame. It is
    // held back to the next frame together with the events after it, which keeps their order.
    Frame({M(InputEventType::MouseDown, 5, 5), M(InputEventType::MouseUp, 5, 5),
           M(InputEventType::MouseMove, 9, 9)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 5, 0));  // the later move waits too
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(9, 9, 0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, FirstFingerDrivesThePrimaryPointerAndTouchesKeepTheirOrder) {
    Frame({F(InputEventType::TouchDown, 4, 100, 100)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Finger 7's event comes first in this frame, yet finger 4 keeps index 0 because it was down
    // earlier.
    Frame({F(InputEventType::TouchDown, 7, 300, 300), F(InputEventType::TouchMove, 4, 110, 100)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 100, 0));
    Frame({F(InputEventType::TouchMove, 7, 320, 300)});
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 100, 0));  // the second finger does not
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // A cancel ends the touch with its own phase, but for the primary pointer it counts as an
    // ordinary button release.
    Frame({F(InputEventType::TouchCancel, 4, 110, 100)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 7 moves up to index 0 but does not take over the pointer, so button 0 stays up
    // although a finger is down.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, PlatformThatAlsoSendsTouchZeroForTheMouseGivesOneTouch) {
    // Both events describe the same contact. They share finger id 0 and must merge into one touch
    // on the press and again on the release.
    Frame({M(InputEventType::MouseDown, 5, 5), F(InputEventType::TouchDown, 0, 5, 5)});
    EXPECT_EQ(Input::touchCount(), 1);
    Frame({M(InputEventType::MouseUp, 5, 5), F(InputEventType::TouchUp, 0, 5, 5)});
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, WheelAndAxesLastOneFrame) {
    Frame({InputEvent::Scroll({0, -2}), M(InputEventType::MouseMove, 30, 0)});
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -2));
    // Both axes are scaled by 0.1: a scroll of -2 reads as -0.2, and the move to x = 30 after the
    // reset reads as 3.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    LogCapture log;
    // An unknown axis name reads as 0 and leaves one log line naming it.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(log.Count("Jump"), 1);
}

TEST_F(InputTest, BadTouchIndexGivesADefaultTouchAndALogLine) {
    LogCapture log;
    const Touch t = Input::GetTouch(3);
    // A default touch has the same id as a real finger 0, so only the logged error tells the two
    // apart.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(InputTest, ScriptedPinchGivesTwoTouchesThatSpreadApart) {
    ScriptedInput s;
    // Four steps take six frames: both fingers down, four moves, both up.
    s.Pinch({540, 960}, 100, 300, 4);
    std::vector<InputEvent> e;
    s.NextFrame(e);
    Frame(e);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    for (int i = 0; i < 4; ++i) {
        e.clear();
        s.NextFrame(e);
        Frame(e);
    }
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The fourth move lands on the full end distance, with finger 1 to the right of finger 0.
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x - Input::GetTouch(0).position.x, 300);
    e.clear();
    s.NextFrame(e);
    Frame(e);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(s.done());
}

TEST_F(InputTest, ScriptTextBecomesGesturesAndBadLinesAreLogged) {
    LogCapture log;
    ScriptedInput s;
    // The result counts the rejected lines: "jump" is no gesture and "x" is no number. Comment
    // text is skipped without being counted, and the valid lines are queued all the same.
    const int bad = s.Parse(
        "# a session\n"
        "tap 100 200\n"
        "wait 3\n"
        "drag 0 0 100 0 4   # five moves\n"
        "pinch 540 960 100 200 2\n"
        "jump 1 2\n"
        "tap x 1\n");
    EXPECT_EQ(bad, 2);
    EXPECT_EQ(log.ErrorCount(), 2);
    // tap 2 + wait 3 + drag (press, 4 moves, release) 6 + pinch (down, 2 moves, up) 4.
    EXPECT_EQ(s.frameCount(), 2 + 3 + 6 + 4);
    std::vector<InputEvent> e;
    s.NextFrame(e);
    // A tap spreads over two frames, so the first one holds the press alone.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, InputEventType::MouseDown);
    EXPECT_EQ(e[0].position, Vector2(100, 200));
}

}  // namespace
}  // namespace eng
