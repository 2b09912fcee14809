#pragma once
#include <cstdint>
#include <string>

namespace eng {

class Renderer;

// Writes RGBA8 pixels, rows top-down, as a PNG file. Returns false (and logs the path) when
// the size is not positive or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba);

// Reads the renderer's last finished frame and writes it as a PNG, right way up. Returns
// false (logged) when the renderer has nothing to read (headless) or the file fails.
bool SaveScreenshot(Renderer& renderer, const std::string& path);

}  // namespace eng
