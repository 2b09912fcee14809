#pragma once
// The size of the drawable area in pixels, set by the platform layer when the window opens or
// resizes (the headless app keeps the portrait reference size). Cameras, canvases and the
// input mapping read it. Screen points are pixels with the origin at the lower-left corner
// and y upwards.
namespace eng {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below one pixel are clamped to one.
    static void SetSize(int width, int height);

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
};

}  // namespace eng
