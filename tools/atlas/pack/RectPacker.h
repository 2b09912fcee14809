#pragma once
// Places sprite rectangles on one atlas page with stb_rect_pack. Each sprite gets a cell of
// its own size plus `padding` pixels on every side (room for edge extrusion); the page is the
// smallest power-of-two size, up to the limit, that holds every cell. The same sizes always
// give the same placement.
#include <vector>

namespace atlas {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPlacement {
    int x = 0;  // top-left pixel of the sprite itself (inside its padded cell)
    int y = 0;
    bool packed = false;
};

struct PackResult {
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<PackPlacement> placements;  // one per input size, in input order
    int packedCount = 0;
};

class RectPacker {
public:
    // Packs every size whose padded cell fits a `maxPageSize` square; larger ones come back
    // with packed = false. With nothing packable the page size is 0 x 0.
    static PackResult Pack(const std::vector<PackSize>& sizes, int padding, int maxPageSize);
};

}  // namespace atlas
