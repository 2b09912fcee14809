// What the game's renderer spends on a busy screen: the real game started on the shipped
// content, drawn offscreen with the game's own renderer (scene, effects and interface, in that
// order, as the windowed game draws them), and counted by the renderer itself. A draw call is
// one glDrawElements of the renderer: one per run of mesh instances of one mesh kind in the
// world, one per run of canvas quads that share a texture, a clip and a canvas.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/platform/FrameSystem.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/DrawSource.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/gles/GlesRenderer.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/gles/OffscreenWindow.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/UpgradeWindow.h"
#include "ui/ZunUILoopList.h"

namespace maintest {
namespace {

constexpr int kBudget = 20;

// The render phase of the windowed game, minus the presenting: every source in order into
// one frame, and the renderer's count of that frame kept.
class CountedDrawing final : public eng::FrameSystem {
public:
    CountedDrawing(eng::SdlWindow& window, eng::Renderer& renderer)
        : window_(window), renderer_(renderer) {}
    void RunPhase(eng::FramePhase) override {
        const eng::Viewport vp = window_.DrawableSize();
        renderer_.BeginFrame(vp);
        for (eng::DrawSource* s : sources) s->Submit(renderer_, vp);
        renderer_.EndFrame();
        last = renderer_.Stats();
    }
    std::vector<eng::DrawSource*> sources;
    eng::RenderStats last;

private:
    eng::SdlWindow& window_;
    eng::Renderer& renderer_;
};

class DrawCalls : public MainScreenFixture {
protected:
    void SetUp() override {
        window = eng::test::OpenOffscreenWindow(1080, 1920);
        if (!window) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
        renderer = eng::GlesRenderer::Create();
        if (!renderer) GTEST_SKIP() << "no GLES 3.0 context can be created on this machine";
        eng::Text::SetDefaultEngine(&text);
        scene = std::make_unique<eng::SceneDrawSource>(*renderer);
        ui = std::make_unique<eng::UiDrawSource>(*renderer, &text);
        effects = std::make_unique<eng::EffectDrawSource>(&ui->textures());
        ui->SetEffects(effects.get());
        drawing = std::make_unique<CountedDrawing>(*window, *renderer);
    }
    void TearDown() override {
        EndRun();
        drawing.reset();
        effects.reset();
        ui.reset();
        scene.reset();
        eng::Text::SetDefaultEngine(nullptr);
        renderer.reset();
        window.reset();
    }
    // Ends the game's run; the renderer stays for the next.
    void EndRun() {
        if (app && drawing) app->RemoveSystem(drawing.get());
        MainScreenFixture::TearDown();
    }
    // Draws every frame from now on: the restaurant and its effects behind the interface
    // when `withWorld`, else the interface alone.
    void StartDrawing(bool withWorld) {
        drawing->sources.clear();
        if (withWorld) {
            drawing->sources.push_back(scene.get());
            drawing->sources.push_back(effects.get());
        }
        drawing->sources.push_back(ui.get());
        app->AddSystem(eng::FramePhase::Render, drawing.get());
    }
    // The most draw calls of any of `frames` frames.
    int MostDrawCalls(int frames) {
        int most = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            most = std::max(most, drawing->last.drawCalls);
        }
        return most;
    }
    void OpenUpgradeWindowByItsButton() {
        TapOn(main->btnUpgrade);
        Seconds(0.6f);  // past the opening animation
        ASSERT_TRUE(IsOpen(MainWindow::kUpgradeWindow));
        ASSERT_NE(UpgradeWindow::Instance(), nullptr);
    }

    std::unique_ptr<eng::SdlWindow> window;
    std::unique_ptr<eng::Renderer> renderer;
    eng::FontTextEngine text;
    std::unique_ptr<eng::SceneDrawSource> scene;
    std::unique_ptr<eng::UiDrawSource> ui;
    std::unique_ptr<eng::EffectDrawSource> effects;
    std::unique_ptr<CountedDrawing> drawing;
};

// The states the player sees most: early in the first world, and a busy late world with
// every line and upgrade bought (the list then shows its bought rows).
struct Case {
    const char* label;
    const char* start;
};
constexpr Case kStates[] = {
    {"first world, a few lines", "guide=done,levels=3,coins=5000"},
    {"last world, everything bought", "world=104,levels=max,upgrades=all,guide=done"},
};

TEST_F(DrawCalls, TheInterfaceOfTheMainScreenWithTheUpgradeWindowOpenStaysUnderTheBudget) {
    for (const Case& c : kStates) {
        SCOPED_TRACE(c.label);
        Boot(c.start);
        StartDrawing(false);
        const int mainOnly = MostDrawCalls(3);
        EXPECT_GT(mainOnly, 0) << "nothing drawn";
        OpenUpgradeWindowByItsButton();
        const int withWindow = MostDrawCalls(10);
        EXPECT_LT(withWindow, kBudget);
        EXPECT_GE(withWindow, mainOnly) << "the window drew nothing";
        std::printf("[%s] interface: main screen %d, with the upgrade window %d draw calls\n",
                    c.label, mainOnly, withWindow);
        EndRun();
    }
}

TEST_F(DrawCalls, TheWholeFrameWithTheRestaurantBehindTheUpgradeWindowStaysUnderTheBudget) {
    for (const Case& c : kStates) {
        SCOPED_TRACE(c.label);
        Boot(c.start);
        OpenUpgradeWindowByItsButton();
        Seconds(2.0f);  // customers and workers about
        StartDrawing(true);
        const int whole = MostDrawCalls(20);
        EXPECT_LT(whole, kBudget);
        std::printf("[%s] restaurant and interface: %d draw calls, %d meshes, %d quads\n", c.label,
                    whole, drawing->last.meshes, drawing->last.quads);
        EndRun();
    }
}

TEST_F(DrawCalls, ScrollingTheUpgradeListKeepsTheInterfaceUnderTheBudget) {
    Boot("world=104,levels=max,upgrades=all,guide=done");
    OpenUpgradeWindowByItsButton();
    StartDrawing(false);
    int most = 0;
    for (float at : {0.8f, 0.5f, 0.2f, 0.0f}) {
        UpgradeWindow::Instance()->ZunUILoopList->scrollRect->SetVerticalNormalizedPosition(at);
        most = std::max(most, MostDrawCalls(3));
    }
    EXPECT_LT(most, kBudget);
}

}  // namespace
}  // namespace maintest
