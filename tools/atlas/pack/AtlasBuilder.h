#pragma once
// Builds one sprite atlas from a folder of SVGs: every `*.svg` is rasterised, packed onto a
// single page with padded, edge-extruded cells, and written as <name>.png (RGBA, straight
// alpha) and <name>.json (the index the engine's SpriteAtlas reads). Sprite names are the file
// names without ".svg". Output depends only on the input files: the same folder gives the same
// bytes.
#include <string>
#include <vector>

#include "tools/atlas/pack/RectPacker.h"
#include "tools/atlas/pack/RgbaImage.h"

namespace atlas {

struct AtlasOptions {
    std::string inputDir;
    std::string outputDir;
    std::string name = "UI";
    float scale = 1.0f;      // page pixels per SVG pixel
    int padding = 2;         // pixels around every sprite, filled by extruding its edges
    int maxPageSize = 4096;  // a power of two
};

struct AtlasReport {
    int sprites = 0;  // sprites written, aliases not counted
    int aliases = 0;
    int skipped = 0;  // SVGs that could not be rasterised or packed
    int pageWidth = 0;
    int pageHeight = 0;
    bool written = false;  // both files were written
};

class AtlasBuilder {
public:
    // Runs the whole build. Broken SVGs, bad settings and sprites that do not fit are logged
    // and left out; `written` is false only when there was nothing to write or a file could
    // not be written (also logged).
    static AtlasReport Build(const AtlasOptions& options);

    // Copies each packed image onto a page of the given size at its placement and extrudes
    // its edge pixels `padding` pixels outwards. Unpacked images are ignored.
    static RgbaImage Compose(const std::vector<RgbaImage>& images, const PackResult& pack,
                             int padding);
};

}  // namespace atlas
