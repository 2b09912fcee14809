#pragma once
// The tween manager's sizing, given once at install (InstallEngineSystems' options).

namespace eng {

struct TweenSettings {
    // Tweens alive at once that the pool holds without allocating. Past it the pool grows
    // during a frame, which allocates; the manager logs each growth so the setting can be
    // raised.
    int capacity = 1024;
};

}  // namespace eng
