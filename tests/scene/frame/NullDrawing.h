#pragma once
// The render phase of the windowed game with a null renderer in place of the GPU one: the font
// text engine as the labels' default, the scene, effect and interface draw sources in that
// order, the effects sharing the interface's textures. Made before the game (its labels lay out
// with the font engine from the start) and destroyed after it. Each draw source's wall time is
// added up, so a benchmark can report the scene, effects and interface apart.
#include <chrono>

#include "engine/camera/Screen.h"
#include "engine/platform/FrameSystem.h"
#include "engine/render/EffectDrawSource.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SceneDrawSource.h"
#include "engine/render/UiDrawSource.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/ui/Text.h"

namespace fullload {

class NullDrawing final : public eng::FrameSystem {
public:
    NullDrawing() : scene(renderer), ui(renderer, &text), effects(&ui.textures()) {
        eng::Text::SetDefaultEngine(&text);
        ui.SetEffects(&effects);
    }
    ~NullDrawing() override { eng::Text::SetDefaultEngine(nullptr); }
    NullDrawing(const NullDrawing&) = delete;
    NullDrawing& operator=(const NullDrawing&) = delete;

    void RunPhase(eng::FramePhase) override {
        const eng::Viewport vp{eng::Screen::width(), eng::Screen::height()};
        renderer.BeginFrame(vp);
        Timed(sceneNanos, [&] { scene.Submit(renderer, vp); });
        Timed(effectNanos, [&] { effects.Submit(renderer, vp); });
        Timed(uiNanos, [&] { ui.Submit(renderer, vp); });
        renderer.EndFrame();
    }
    void ResetTimes() { sceneNanos = effectNanos = uiNanos = 0; }

    eng::NullRenderer renderer;
    eng::FontTextEngine text;
    eng::SceneDrawSource scene;
    eng::UiDrawSource ui;
    eng::EffectDrawSource effects;
    // Wall time spent in each draw source since the last ResetTimes.
    long long sceneNanos = 0, effectNanos = 0, uiNanos = 0;

private:
    template <class Fn>
    static void Timed(long long& nanos, Fn&& fn) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        nanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::steady_clock::now() - start)
                     .count();
    }
};

}  // namespace fullload
