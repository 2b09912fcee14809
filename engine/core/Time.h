#pragma once
// Frame time, read anywhere as eng::Time::deltaTime() etc. The app advances it once per
// frame (phase 2); tests may drive it with Advance() directly.
//   deltaTime          = min(step, kMaxDeltaTime) * timeScale   (game time, seconds)
//   unscaledDeltaTime  = min(step, kMaxDeltaTime)
//   time / unscaledTime  sums of the above since Reset()
//   realtimeSinceStartup the unclamped sum of steps (real seconds, fake in headless runs)
//   frameCount         frames begun since Reset(); 1 during the first frame
#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;

    static float deltaTime() { return static_cast<float>(s_.delta); }
    static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDelta); }
    static float time() { return static_cast<float>(s_.time); }
    static double timeAsDouble() { return s_.time; }
    static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
    static double unscaledTimeAsDouble() { return s_.unscaledTime; }
    static double realtimeSinceStartup() { return s_.realtime; }
    static int64_t frameCount() { return s_.frame; }
    static float timeScale() { return s_.timeScale; }
    // Negative or non-finite scales are refused (logged) and leave the scale unchanged.
    static void SetTimeScale(float scale);

    // Back to frame 0, time 0, scale 1.
    static void Reset();
    // Begins a frame whose real length was `stepSeconds` (negative counts as 0).
    static void Advance(double stepSeconds);

private:
    struct State {
        double delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, realtime = 0;
        int64_t frame = 0;
        float timeScale = 1;
    };
    static State s_;
};

}  // namespace eng
