#pragma once
// A picture in memory as the atlas tool handles it: 8-bit RGBA with straight (not
// premultiplied) alpha, rows top to bottom, no padding between rows.
#include <cstdint>
#include <vector>

namespace atlas {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    void Resize(int w, int h) {
        width = w;
        height = h;
        pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    }
    uint8_t* At(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
};

}  // namespace atlas
