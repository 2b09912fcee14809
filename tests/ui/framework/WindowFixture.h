#pragma once
// A headless app with the engine's systems, over a content root of its own: the game's window
// parts (ui/Prefab) copied from the real content, and window templates made from the test
// window template in data/ui/Win_TestWindow.json, one per test window class, each with the
// WindowInfo its test needs. Test windows write every lifecycle call into one journal
// ("TestWindow.OnOpen"), so tests can check the order of calls across windows.
//
// Screen 1080 x 1920 and a 1080 x 1920 reference canvas: canvas units are screen pixels, the
// canvas centre is the screen centre (540, 960).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/ColliderPicker.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/res/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "framework/LocalAssetMgr.h"
#include "tests/support/TempSaveFolder.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace wintest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Records each lifecycle call of window class T.
template <class T>
class Recording : public BaseWindowWrapper<T> {
public:
    int initCtrlCalls = 0;
    bool maskHeldAtOnOpen = false;
    bool closeInOnOpen = false;  // a window that goes again as soon as it is open
    void InitCtrl() override {
        ++initCtrlCalls;
        Note("InitCtrl");
    }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void OnOpen() override {
        maskHeldAtOnOpen = this->mask() != nullptr;
        Note("OnOpen");
        if (closeInOnOpen) this->CloseWindow();
    }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override {
        BaseWindow::OnClose();
        Note("OnClose");
    }
    void InitMsg() override { Note("InitMsg"); }
    void ClearMsg() override { Note("ClearMsg"); }

private:
    void Note(const char* what) {
        Journal().push_back(std::string(T::StaticType().name()) + "." + what);
    }
};

#define WINTEST_WINDOW(Name)              \
    class Name : public Recording<Name> { \
        ENG_OBJECT(Name, Recording<Name>) \
    }

// Modal, scale in and out over 0.25 s, closes on its empty area, masked (the data template).
WINTEST_WINDOW(TestWindow);
// Like the main screen: Normal, no animation, neither closes on its empty area nor masked.
WINTEST_WINDOW(PlainWindow);
// Modal, no animation, closes on its empty area, masked.
WINTEST_WINDOW(SecondModal);
// Like the reward offer: Modal, masked, but a tap on its empty area does not close it.
WINTEST_WINDOW(OfferWindow);
// Tips layer, no animation, closes on its empty area.
WINTEST_WINDOW(TipWindow);
// System layer, no animation.
WINTEST_WINDOW(SystemWindow);
// Groups: GroupA1 and GroupA2 in group 2, GroupB in group 3, all Normal without animation.
WINTEST_WINDOW(GroupA1);
WINTEST_WINDOW(GroupA2);
WINTEST_WINDOW(GroupB);
// Animations of each kind over 0.5 s.
WINTEST_WINDOW(MoveWindow);
WINTEST_WINDOW(AlphaWindow);
WINTEST_WINDOW(BothWindow);
WINTEST_WINDOW(CustomWindow);
// Its template carries a PlainWindow behaviour instead.
WINTEST_WINDOW(MismatchWindow);

class WindowFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        namespace fs = std::filesystem;
        ASSERT_FALSE(folder.Path().empty());
        const fs::path root = folder.Path();
        fs::create_directories(root / "ui" / "Prefab");
        for (const auto& e : fs::directory_iterator(fs::path(GG_CONTENT_DIR) / "ui" / "Prefab"))
            fs::copy_file(e.path(), root / "ui" / "Prefab" / e.path().filename());
        baseTemplate = Read(fs::path(GG_TEST_DATA_DIR) / "ui" / "Win_TestWindow.json");
        Write("TestWindow", "");
        Write("PlainWindow", R"("windowType": "Normal")");
        Write("SecondModal", R"("windowType": "Modal", "closeOnEmpty": true, "mask": true)");
        Write("OfferWindow", R"("windowType": "Modal", "closeOnEmpty": false, "mask": true)");
        Write("TipWindow", R"("windowType": "Tips", "closeOnEmpty": true)");
        Write("SystemWindow", R"("windowType": "System")");
        Write("GroupA1", R"("group": 2)");
        Write("GroupA2", R"("group": 2)");
        Write("GroupB", R"("group": 3)");
        Write("MoveWindow", R"("openAnimType": "Position", "closeAnimType": "Position",
              "animTime": 0.5, "defaultPos": [0, -2000, 0], "openPos": [0, 100, 0])");
        Write("AlphaWindow",
              R"("openAnimType": "Alpha", "closeAnimType": "Alpha", "animTime": 0.5)");
        Write("BothWindow", R"("openAnimType": "ScaleAndAlpha",
              "closeAnimType": "ScaleAndAlpha", "animTime": 0.5)");
        Write("CustomWindow", R"("openAnimType": "Custom", "closeAnimType": "Custom")");
        Write("MismatchWindow", "");
        std::ofstream(root / "ui" / "Win_MismatchWindow.json") << std::regex_replace(
            baseTemplate, std::regex(R"("type": "TestWindow")"), R"("type": "PlainWindow")");
        eng::Resources::SetContentRoot(root.string());
        LocalAssetMgr::Instance().ClearCache();

        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        eng::ColliderPicker::Instance().Reset();
        eng::AppConfig config;
        config.headless = true;
        auto p = std::make_unique<eng::HeadlessPlatform>(eng::Vector2{1080, 1920});
        platform = p.get();
        app = std::make_unique<eng::App>(config, std::move(p));
        eng::InstallEngineSystems(*app);
        WindowMgr::Instance().Clear();
        Journal().clear();
    }

    void TearDown() override {
        WindowMgr::Instance().Clear();
        if (app) eng::UninstallEngineSystems(*app);
        app.reset();
        eng::Input::Reset();
        eng::EventSystem::Instance().Reset();
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        LocalAssetMgr::Instance().ClearCache();
    }

    // Writes ui/Win_<cls>.json: the data template for class `cls`, with `info` (JSON members)
    // as its WindowInfo; empty keeps the template's own WindowInfo.
    void Write(const std::string& cls, const std::string& info) {
        std::string text = std::regex_replace(baseTemplate, std::regex(R"("type": "TestWindow")"),
                                              "\"type\": \"" + cls + "\"");
        if (!info.empty())
            text = std::regex_replace(text, std::regex(R"(\{ "type": "WindowInfo"[^}]*\})"),
                                      "{ \"type\": \"WindowInfo\", " + info + " }");
        std::ofstream(folder.Path() / "ui" / ("Win_" + cls + ".json")) << text;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Frames covering `seconds` of unscaled time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kStep + 0.5f)); }
    // A mouse tap at a screen point, carried through until the click has been dispatched.
    void Tap(eng::Vector2 screen) {
        platform->Tap(screen);
        Frames(3);
    }
    void Back() {
        eng::PlatformEvent e;
        e.type = eng::PlatformEventType::Back;
        platform->Enqueue(e);
        Frames(1);
    }

    static eng::Transform* Layer(WindowType type) {
        UIRootTwoD* root = UIRootTwoD::Instance();
        return root ? root->LayerCanvas(type) : nullptr;
    }
    static int CountOf(const std::string& entry) {
        int n = 0;
        for (const std::string& s : Journal()) n += s == entry;
        return n;
    }
    // The journal entries of window class `cls`, without its name.
    static std::vector<std::string> CallsOf(const std::string& cls) {
        std::vector<std::string> out;
        for (const std::string& s : Journal())
            if (s.rfind(cls + ".", 0) == 0) out.push_back(s.substr(cls.size() + 1));
        return out;
    }

    gg::test::TempSaveFolder folder{"gg-windows"};
    std::string baseTemplate;
    eng::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<eng::App> app;
};

}  // namespace wintest
