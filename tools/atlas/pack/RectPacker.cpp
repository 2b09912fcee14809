/*
 * Turns sprite sizes into padded cells and tries growing pages until stb_rect_pack places them
 * all. Cells carry their input position as id, because unusable sizes are left out of the packed
 * list. If even the largest page is too small, a partial result is kept.
 */
#include "tools/atlas/pack/RectPacker.h"

#include <cstddef>

#include <stb_rect_pack.h>

namespace atlas {
namespace {

bool TryPack(std::vector<stbrp_rect>& rects, int w, int h) {
    // One node per page column lets stb_rect_pack work with exact widths; with fewer it rounds
    // them up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_setup_heuristic(&ctx, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    for (stbrp_rect& r : rects) r.was_packed = 0;
    // 1 means everything fitted. Otherwise the cells that did fit are still marked, which Pack
    // relies on for its last attempt.
    return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
}

}  // namespace

PackResult RectPacker::Pack(const std::vector<PackSize>& sizes, int padding, int maxPageSize) {
    PackResult result;
    result.placements.resize(sizes.size());
    if (padding < 0) padding = 0;

    std::vector<stbrp_rect> rects;
    long long area = 0;
    int widest = 0, tallest = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        // A 100x40 sprite with padding 2 needs a 104x44 cell.
        const int cw = sizes[i].width + 2 * padding, ch = sizes[i].height + 2 * padding;
        if (sizes[i].width <= 0 || sizes[i].height <= 0 || cw > maxPageSize || ch > maxPageSize)
            continue;
        stbrp_rect r{};
        r.id = static_cast<int>(i);
        r.w = cw;
        r.h = ch;
        rects.push_back(r);
        area += static_cast<long long>(cw) * ch;
        if (cw > widest) widest = cw;
        if (ch > tallest) tallest = ch;
    }
    if (rects.empty()) return result;

    // Grow the page through 2^n x 2^n and 2^(n+1) x 2^n until everything fits; the area
    // bound skips sizes that cannot possibly work.
    int w = 1, h = 1;
    while (w < widest) w *= 2;
    while (h < tallest) h *= 2;
    // Matters only for a limit that is not a power of two: limit 1000 and widest 600 give 1024,
    // cut to 1000.
    if (w > maxPageSize) w = maxPageSize;
    if (h > maxPageSize) h = maxPageSize;
    bool packedAll = false;
    while (true) {
        if (static_cast<long long>(w) * h >= area && TryPack(rects, w, h)) {
            packedAll = true;
            break;
        }
        if (w >= maxPageSize && h >= maxPageSize) break;
        // Doubles the shorter side, or the width on a tie: 128x32 becomes 128x64, 128x128, then
        // 256x128.
        if (w <= h && w < maxPageSize)
            w = w * 2 > maxPageSize ? maxPageSize : w * 2;
        else if (h < maxPageSize)
            h = h * 2 > maxPageSize ? maxPageSize : h * 2;
        else
            w = w * 2 > maxPageSize ? maxPageSize : w * 2;
    }
    if (!packedAll) {
        // The largest page keeps what it can hold; the rest is reported unpacked.
        w = h = maxPageSize;
        // Needed even after the loop, as the area bound may have skipped this size.
        TryPack(rects, w, h);
    }
    result.pageWidth = w;
    result.pageHeight = h;
    for (const stbrp_rect& r : rects) {
        if (!r.was_packed) continue;
        PackPlacement& p = result.placements[static_cast<size_t>(r.id)];
        p.x = r.x + padding;
        p.y = r.y + padding;
        p.packed = true;
        ++result.packedCount;
    }
    return result;
}

}  // namespace atlas
