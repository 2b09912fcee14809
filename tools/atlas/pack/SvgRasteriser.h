#pragma once
// Turns one SVG file into an RGBA picture with librsvg and cairo. The SVG's own width and
// height (in reference-screen pixels, 1080 x 1920 portrait) set the picture's size, times
// the scale; an SVG without them falls back to its viewBox.
#include <cstdint>
#include <string>

#include "tools/atlas/pack/RgbaImage.h"

namespace atlas {

class SvgRasteriser {
public:
    // Renders `path` at `scale` into `out`. Returns false and logs one line when the file
    // cannot be read or parsed, has no usable size, or would exceed `maxSide` pixels on a side;
    // `out` is then left empty.
    static bool Rasterise(const std::string& path, float scale, int maxSide, RgbaImage& out);

    // Converts cairo's ARGB32 (native-endian 32-bit words, premultiplied alpha) into straight
    // RGBA bytes. `stride` is the byte length of a source row.
    static void PremultipliedToStraight(const uint8_t* src, int width, int height, int stride,
                                        RgbaImage& out);

    // Gives fully transparent pixels the colour of their visible neighbours (alpha stays 0),
    // spreading `passes` pixels outwards, so bilinear filtering at a sprite's silhouette does
    // not pull in black.
    static void BleedColourIntoTransparent(RgbaImage& image, int passes);
};

}  // namespace atlas
