// Windows are made once from their templates, hidden, under the canvas of their layer, and
// after that only shown and hidden.
#include "tests/ui/framework/WindowFixture.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ZunGraphicRaycaster.h"

namespace wintest {
namespace {

using Creation = WindowFixture;

// Counts the given transform itself as well as everything below it, by exact name. The transform
// must not be null.
int CountNamed(eng::Transform* under, const std::string& name) {
    int n = under->gameObject()->name() == name;
    for (int i = 0; i < under->childCount(); ++i) n += CountNamed(under->GetChild(i), name);
    return n;
}

TEST_F(Creation, FirstOpenCreatesTheWindowOnceAndLaterOpensOnlyShowAndHideIt) {
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow<TestWindow>();
    TestWindow* w = TestWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject()->name(), "Win_TestWindow");
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->transform()->parent(), Layer(WindowType::Modal));
    EXPECT_NE(w->canvasGroup(), nullptr);
    // Lets the 0.25 s opening finish, so each round closes a fully open window.
    Seconds(0.5f);
    for (int round = 0; round < 3; ++round) {
        mgr.CloseWindow<TestWindow>();
        Seconds(0.5f);
        EXPECT_FALSE(w->gameObject()->activeSelf());
        mgr.OpenWindow<TestWindow>();
        Seconds(0.5f);
        EXPECT_TRUE(w->gameObject()->activeSelf());
    }
    // The same pointer and a single InitCtrl call show that the object was reused and not replaced
    // by an equal one.
    EXPECT_EQ(TestWindow::Instance(), w);
    EXPECT_EQ(w->initCtrlCalls, 1);
    UIRootTwoD* root = UIRootTwoD::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CountNamed(root->transform(), "Win_TestWindow"), 1);
    // The catcher and the mask must also be reused: four openings that each made their own would
    // leave four of them under the root.
    EXPECT_EQ(CountNamed(root->transform(), "EmptyClose"), 1);
    EXPECT_EQ(CountNamed(root->transform(), "Mask"), 1);
    // The first opening plus one in each of the three rounds.
    EXPECT_EQ(CountOf("TestWindow.OnPreOpen"), 4);
}

TEST_F(Creation, InstanceCreatesTheWindowHiddenWithoutOpeningIt) {
    TestWindow* w = TestWindow::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FALSE(w->hasOpen);
    EXPECT_TRUE(WindowMgr::Instance().openList().empty());
    // Creation steps only: the catcher is made before InitCtrl finds the controls.
    EXPECT_EQ(CallsOf("TestWindow"), std::vector<std::string>{"InitCtrl"});
    ASSERT_NE(w->emptyClose(), nullptr);
    // As the first child the catcher is drawn beneath the window's other children, so a tap on a
    // control reaches the control and only the empty area is left to the catcher.
    EXPECT_EQ(w->emptyClose()->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(w->emptyClose()->transform()->parent(), w->transform());
}

TEST_F(Creation, EachWindowGoesUnderTheCanvasOfItsLayer) {
    const std::pair<BaseWindow*, WindowType> cases[] = {
        {PlainWindow::Instance(), WindowType::Normal},
        {SecondModal::Instance(), WindowType::Modal},
        {TipWindow::Instance(), WindowType::Tips},
        {SystemWindow::Instance(), WindowType::System},
    };
    for (const auto& [window, type] : cases) {
        ASSERT_NE(window, nullptr);
        ASSERT_NE(Layer(type), nullptr);
        EXPECT_EQ(window->transform()->parent(), Layer(type)) << window->windowName();
    }
    // The layers are drawn Normal, Modal, Tips, System.
    Frames(1);
    // Compares canvas sort ranks and not sibling order, since the rank decides which layer is
    // drawn over which. Three strict comparisons of neighbours are enough to fix the order of all
    // four.
    auto rank = [](WindowType t) {
        return Layer(t)->gameObject()->GetComponent<eng::Canvas>()->sortRank();
    };
    EXPECT_LT(rank(WindowType::Normal), rank(WindowType::Modal));
    EXPECT_LT(rank(WindowType::Modal), rank(WindowType::Tips));
    EXPECT_LT(rank(WindowType::Tips), rank(WindowType::System));
}

// Instance looks the window up by name and then checks its class. When the template carries
// another class the caller gets null instead of a wrongly typed pointer, yet the manager keeps the
// window under the name that was asked for. That key can therefore differ from windowName(), which
// here is PlainWindow.
TEST_F(Creation, InstanceIsNoneWhenTheWindowOfThatNameIsAnotherClass) {
    PlainWindow::Instance();  // the class is known to templates
    EXPECT_EQ(MismatchWindow::Instance(), nullptr);
    ASSERT_NE(WindowMgr::Instance().GetWindow("MismatchWindow"), nullptr);
    EXPECT_STREQ(WindowMgr::Instance().GetWindow("MismatchWindow")->windowName(), "PlainWindow");
}

TEST_F(Creation, MissingTemplateIsLoggedOnceAndEveryLaterOpenOrCloseOnlyLogs) {
    eng::LogCapture log;
    WindowMgr& mgr = WindowMgr::Instance();
    mgr.OpenWindow("NoSuchWindow");
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "无法获得窗口NoSuchWindow资源！"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "open window fail window is null NoSuchWindow"), 1);
    // The failed name gets an entry too. It marks the load as already tried, so later calls don't
    // look for the template again.
    EXPECT_TRUE(mgr.HasEntry("NoSuchWindow"));
    mgr.OpenWindow("NoSuchWindow");
    mgr.CloseWindow("NoSuchWindow");
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "无法获得窗口NoSuchWindow资源！"), 1);
    // One from each of the two opens and one from the close, which logs the same text. The count
    // for the template itself stays at 1.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "open window fail window is null NoSuchWindow"), 3);
    EXPECT_TRUE(mgr.openList().empty());
}

TEST_F(Creation, TemplateWithoutAWindowBehaviourMakesNoWindow) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before GetWindow reads the template.
    std::ofstream(folder.Path() / "ui" / "Win_Bare.json")
        << R"({ "name": "Bare", "rect": { "sizeDelta": [10, 10] } })";
    eng::LogCapture log;
    EXPECT_EQ(WindowMgr::Instance().GetWindow("Bare"), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "预制上没有挂对应的脚本:Bare"), 1);
    // Gives a removal that is put off to the end of the frame time to happen before the scene is
    // searched for a leftover object.
    Frames(1);
    EXPECT_EQ(app->scene().Find("Win_Bare"), nullptr);
}

// CloseWindow looks the window up in the way that creates it, so a window never used before is
// built and left hidden. None of ClearMsg, OnPreClose or OnClose runs, because it was not open.
TEST_F(Creation, ClosingAWindowThatIsNotOpenOnlyCreatesIt) {
    WindowMgr::Instance().CloseWindow<SecondModal>();
    EXPECT_TRUE(WindowMgr::Instance().HasEntry("SecondModal"));
    EXPECT_EQ(CallsOf("SecondModal"), std::vector<std::string>{"InitCtrl"});
    EXPECT_FALSE(SecondModal::Instance()->gameObject()->activeSelf());
}

// The typed calls accept a class that isn't a window at all. They must do nothing, without even
// the error that a missing template logs.
TEST_F(Creation, ClassesThatAreNotWindowsOpenNothing) {
    struct NotAWindow {};
    eng::LogCapture log;
    WindowMgr::Instance().OpenWindow<NotAWindow>();
    WindowMgr::Instance().CloseWindow<NotAWindow>();
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(WindowMgr::Instance().openList().empty());
}

TEST_F(Creation, TheInterfaceRootIsBuiltOnceWithItsCameraAndFourLayerCanvases) {
    UIRootTwoD* root = WindowMgr::Instance().EnsureRoot();
    ASSERT_NE(root, nullptr);
    // A second request returns the same root, and creating a window afterwards must find that root
    // and not build another.
    EXPECT_EQ(WindowMgr::Instance().EnsureRoot(), root);
    PlainWindow::Instance();
    EXPECT_EQ(UIRootTwoD::Instance(), root);
    // Every layer has to carry its own canvas with a camera and its own hit tester; a layer
    // without the hit tester would show its windows but take no pointer input through it.
    for (eng::Transform* layer :
         {root->normalCanvas, root->modalCanvas, root->tipCanvas, root->systemCanvas}) {
        ASSERT_NE(layer, nullptr);
        auto* canvas = layer->gameObject()->GetComponent<eng::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode, eng::RenderMode::ScreenSpaceCamera);
        ASSERT_NE(canvas->worldCamera.Get(), nullptr);
        EXPECT_TRUE(canvas->worldCamera->orthographic);
        EXPECT_FLOAT_EQ(canvas->planeDistance, 100.0f);
        EXPECT_NE(layer->gameObject()->GetComponent<ZunGraphicRaycaster>(), nullptr);
    }
    EXPECT_EQ(root->systemCanvas->gameObject()->name(), "SystemPanel");
}

TEST_F(Creation, ASecondInterfaceRootRemovesItself) {
    PlainWindow::Instance();  // builds the root
    UIRootTwoD* first = UIRootTwoD::Instance();
    ASSERT_NE(first, nullptr);
    eng::LogCapture log;
    eng::GameObject* again =
        app->scene().Instantiate(LocalAssetMgr::Instance().Load_UIPrefab("UIRoot"));
    // The reference turns false once the object is destroyed, which can be tested after the frame.
    // The raw pointer would be left dangling.
    eng::Ref<eng::GameObject> second(again);
    // Logged during Instantiate, before any frame runs, while the object itself is only checked
    // for removal a frame later.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, " UIRoot2D Already Awaked !!! "), 1);
    Frames(1);
    EXPECT_FALSE(second);
    // Removing the duplicate must not clear or replace the registered root, which the open windows
    // hang under.
    EXPECT_EQ(UIRootTwoD::Instance(), first);
}

}  // namespace
}  // namespace wintest
