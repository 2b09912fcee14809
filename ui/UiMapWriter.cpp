/*
 * Looks at the screen at intervals and replaces the map file when the picture has changed.
 * RunPhase keeps the time, Update collects and compares fingerprints, and Write does the
 * replacing. The stored fingerprint moves on only after a successful write, so a failed one is
 * tried again at the next look. Calling Update directly bypasses the timer.
 */
#include "ui/UiMapWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"

UiMapWriter::UiMapWriter(std::string path, WindowSize windowSize, double interval)
    : path_(std::move(path)),
      tempPath_(path_ + ".tmp"),
      windowSize_(std::move(windowSize)),
      interval_(interval) {}

void UiMapWriter::RunPhase(eng::FramePhase) {
    const double now = eng::Time::unscaledTimeAsDouble();
    // nextLook_ starts below zero, so the first call looks at once.
    if (now < nextLook_) return;
    nextLook_ = now + interval_;
    Update();
}

bool UiMapWriter::Update() {
    UiMapWindow window;
    if (windowSize_) {
        window = windowSize_();
    } else {
        window = {eng::Screen::width(), eng::Screen::height(), eng::Screen::width(),
                  eng::Screen::height()};
    }
    map_.Collect(window);
    const uint64_t fingerprint = map_.Fingerprint();
    if (written_ && fingerprint == lastFingerprint_) return false;
    if (!Write(map_.ToJson(eng::Time::frameCount()))) return false;
    written_ = true;
    lastFingerprint_ = fingerprint;
    ++writes_;
    return true;
}

bool UiMapWriter::Write(const std::string& text) {
    bool ok = false;
    if (std::FILE* f = std::fopen(tempPath_.c_str(), "wb")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose stands first so that it runs even after a short write; its result counts because
        // buffered bytes may be written only then.
        ok = std::fclose(f) == 0 && ok;
        ok = ok && std::rename(tempPath_.c_str(), path_.c_str()) == 0;
        if (!ok) std::remove(tempPath_.c_str());
    }
    if (!ok && !failing_) {
        eng::Log::Warningf("--ui-map: {} cannot be written ({}); the game goes on without it",
                           path_, std::strerror(errno));
    } else if (ok && failing_) {
        eng::Log::Infof("--ui-map: {} is written again", path_);
    }
    failing_ = !ok;
    return ok;
}
