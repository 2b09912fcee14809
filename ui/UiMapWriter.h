#pragma once
// Keeps a file up to date with the map of what can be tapped (UiMap): a frame system that
// looks at most `interval` seconds of unscaled time apart and writes only when the map's
// fingerprint changed, to a temporary file beside the target that is then renamed over it, so
// a reader never sees half a map. A look that finds nothing changed allocates nothing. A file
// that cannot be written is logged once (and once more when it works again); the game goes on.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/FrameSystem.h"
#include "ui/UiMap.h"

class UiMapWriter : public eng::FrameSystem {
public:
    // Where the engine's screen lies in the window the clicks come from; the default is the
    // engine's screen itself (a headless run, or a window without high-density scaling).
    using WindowSize = std::function<UiMapWindow()>;

    explicit UiMapWriter(std::string path, WindowSize windowSize = {}, double interval = 0.25);

    void RunPhase(eng::FramePhase phase) override;
    // Collects now and writes when the map changed; true when a file was written.
    bool Update();

    int writes() const { return writes_; }
    const UiMap& map() const { return map_; }

private:
    bool Write(const std::string& text);

    std::string path_;
    std::string tempPath_;
    WindowSize windowSize_;
    double interval_;
    double nextLook_ = -1.0;
    bool written_ = false;
    bool failing_ = false;
    uint64_t lastFingerprint_ = 0;
    int writes_ = 0;
    UiMap map_;
};
