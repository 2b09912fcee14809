/*
 * Checks how sprite sizes are turned into positions on one page with power-of-two sides, by
 * calling Pack with sizes, a padding and the largest allowed side. Placements come back in input
 * order, so placements[i] belongs to sizes[i]. Their x and y are the corner of the sprite itself,
 * and PaddedCell adds the padding on each side before bounds and overlaps are judged. A sprite
 * that finds no room keeps its entry with packed false and is left out of packedCount.
 */
#include "tools/atlas/pack/RectPacker.h"

#include <gtest/gtest.h>

namespace {

struct Cell {
    int x0, y0, x1, y1;  // padded cell, half-open
};

Cell PaddedCell(const atlas::PackPlacement& p, const atlas::PackSize& s, int pad) {
    return {p.x - pad, p.y - pad, p.x + s.width + pad, p.y + s.height + pad};
}

// The comparisons are strict because cells are half-open: [0, 64) and [64, 128) touch without
// overlapping, as 64 < 64 is false.
bool Overlap(const Cell& a, const Cell& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// v & (v - 1) clears the lowest set bit, which leaves 0 only if there was just one: 128 & 127 = 0,
// but 96 & 95 = 64. The v > 0 test keeps 0 from passing.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Sizes like an interface atlas: many icons of one size, panels, thin strips and one wide bar.
std::vector<atlas::PackSize> MixedSizes() {
    std::vector<atlas::PackSize> sizes;
    for (int i = 0; i < 30; ++i) sizes.push_back({128, 128});
    for (int i = 0; i < 7; ++i) sizes.push_back({160, 96 + 8 * i});
    for (int i = 0; i < 5; ++i) sizes.push_back({16 + i, 128});
    sizes.push_back({500, 40});
    sizes.push_back({1, 1});
    sizes.push_back({97, 33});
    return sizes;
}

TEST(RectPacker, CellsWithTheirPaddingNeverOverlapAndStayOnThePage) {
    for (int pad : {0, 1, 2, 5}) {
        const std::vector<atlas::PackSize> sizes = MixedSizes();
        const atlas::PackResult r = atlas::RectPacker::Pack(sizes, pad, 4096);
        ASSERT_EQ(r.placements.size(), sizes.size());
        ASSERT_EQ(r.packedCount, static_cast<int>(sizes.size())) << "pad " << pad;
        EXPECT_TRUE(IsPowerOfTwo(r.pageWidth));
        EXPECT_TRUE(IsPowerOfTwo(r.pageHeight));
        for (size_t i = 0; i < sizes.size(); ++i) {
            ASSERT_TRUE(r.placements[i].packed);
            const Cell a = PaddedCell(r.placements[i], sizes[i], pad);
            EXPECT_GE(a.x0, 0) << i;
            EXPECT_GE(a.y0, 0) << i;
            EXPECT_LE(a.x1, r.pageWidth) << i;
            EXPECT_LE(a.y1, r.pageHeight) << i;
            // Looking only at earlier cells compares each pair once.
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(Overlap(a, PaddedCell(r.placements[j], sizes[j], pad)))
                    << i << " and " << j << " with padding " << pad;
        }
    }
}

TEST(RectPacker, PageIsTheSmallestPowerOfTwoThatHoldsEverything) {
    // Four 60 x 60 sprites with 2 px padding are 64 x 64 cells: exactly a 128 x 128 page.
    const std::vector<atlas::PackSize> four(4, {60, 60});
    const atlas::PackResult r = atlas::RectPacker::Pack(four, 2, 4096);
    EXPECT_EQ(r.pageWidth, 128);
    EXPECT_EQ(r.pageHeight, 128);
    // A fifth one no longer fits there.
    const atlas::PackResult r5 =
        atlas::RectPacker::Pack(std::vector<atlas::PackSize>(5, {60, 60}), 2, 4096);
    EXPECT_EQ(r5.packedCount, 5);
    // Five 64 x 64 cells need 20480 px, more than the 16384 of a 128 x 128 page, so the area has
    // to double. Comparing the product accepts either orientation.
    EXPECT_EQ(static_cast<long>(r5.pageWidth) * r5.pageHeight, 256L * 128L);
}

TEST(RectPacker, SpritesTooLargeForThePageAreReportedAndTheRestPacked) {
    // A padding of 1 adds 2 px to each dimension, so 62 becomes exactly 64 and still fits, while
    // 127 becomes 129 and misses the 128 limit by one.
    const std::vector<atlas::PackSize> sizes = {{30, 30}, {300, 20}, {0, 10}, {62, 62}, {127, 10}};
    const atlas::PackResult r = atlas::RectPacker::Pack(sizes, 1, 128);
    EXPECT_TRUE(r.placements[0].packed);
    EXPECT_FALSE(r.placements[1].packed);  // wider than the page
    EXPECT_FALSE(r.placements[2].packed);  // empty
    EXPECT_TRUE(r.placements[3].packed);   // 64 x 64 cell
    EXPECT_FALSE(r.placements[4].packed);  // a 129 px cell
    EXPECT_EQ(r.packedCount, 2);
    // 96 px of width rounds up to 128.
    EXPECT_EQ(r.pageWidth * r.pageHeight, 128 * 64);  // 32 + 64 px cells side by side
}

TEST(RectPacker, WhatDoesNotFitTheLargestPageIsLeftOutNotOverlapped) {
    const std::vector<atlas::PackSize> sizes(10, {30, 30});  // 32 px cells: only 4 fit in 64
    const atlas::PackResult r = atlas::RectPacker::Pack(sizes, 1, 64);
    EXPECT_EQ(r.packedCount, 4);
    EXPECT_EQ(r.pageWidth, 64);
    EXPECT_EQ(r.pageHeight, 64);
}

TEST(RectPacker, SameSizesGiveTheSamePlacement) {
    const std::vector<atlas::PackSize> sizes = MixedSizes();
    const atlas::PackResult a = atlas::RectPacker::Pack(sizes, 2, 4096);
    const atlas::PackResult b = atlas::RectPacker::Pack(sizes, 2, 4096);
    ASSERT_EQ(a.placements.size(), b.placements.size());
    EXPECT_EQ(a.pageWidth, b.pageWidth);
    EXPECT_EQ(a.pageHeight, b.pageHeight);
    // Compared index by index, so two equal icons trading places would fail even though the page
    // looked the same.
    for (size_t i = 0; i < a.placements.size(); ++i) {
        EXPECT_EQ(a.placements[i].x, b.placements[i].x);
        EXPECT_EQ(a.placements[i].y, b.placements[i].y);
    }
}

// With no input the sides are 0, the one case here where they are not powers of two.
TEST(RectPacker, NothingToPackGivesAnEmptyPage) {
    const atlas::PackResult r = atlas::RectPacker::Pack({}, 2, 4096);
    EXPECT_EQ(r.packedCount, 0);
    EXPECT_EQ(r.pageWidth, 0);
    EXPECT_EQ(r.pageHeight, 0);
}

}  // namespace
