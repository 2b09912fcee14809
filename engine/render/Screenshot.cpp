/*
 * Turns the renderer's pixels into a PNG on disk: the capture hands its buffer and size to the
 * writer, which encodes them through stb_image_write, and each failure is logged and returned as
 * false.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Errorf("Render: no pixels to write to {}", path);
        return false;
    }
    // The last argument is the byte distance between rows, here tightly packed: a row of 100
    // pixels takes 400.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        Log::Errorf("Render: could not write the image {}", path);
        return false;
    }
    return true;
}

bool SaveScreenshot(Renderer& renderer, const std::string& path) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!renderer.ReadPixels(pixels, w, h)) {
        Log::Errorf("Render: nothing to capture for the screenshot {}", path);
        return false;
    }
    if (!WritePng(path, w, h, pixels.data())) return false;
    Log::Infof("Render: screenshot {}x{} written to {}", w, h, path);
    return true;
}

}  // namespace eng
