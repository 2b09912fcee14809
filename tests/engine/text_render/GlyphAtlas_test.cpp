// The glyph atlas: packing without overlap, the dirty rectangles the renderer uploads from, and
// a full atlas that degrades instead of failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/GlyphAtlas.h"

namespace eng {
namespace {

// Coverage for a w x h glyph with no padding between rows, every pixel set to v.
std::vector<uint8_t> Solid(int w, int h, uint8_t v) {
    return std::vector<uint8_t>(size_t(w * h), v);
}

// Treats the rectangles as half-open, so glyphs that only share an edge do not overlap. Positions
// on different pages are never compared.
bool Overlap(const GlyphAtlas::Entry& a, const GlyphAtlas::Entry& b) {
    if (a.page != b.page) return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(GlyphAtlas, GlyphsOfMixedSizesNeverOverlapAndKeepTheirPixels) {
    GlyphAtlas atlas(256, 4);
    std::vector<GlyphAtlas::Entry> entries;
    for (uint32_t g = 0; g < 150; ++g) {
        // Widths run from 3 to 25 and heights from 5 to 33, and their order jumps about; g = 1
        // gives 10 x 16. The packer therefore has to fit unequal neighbours.
        const int w = 3 + int(g * 7 % 23), h = 5 + int(g * 11 % 29);
        // Each glyph is filled with its own value, 1 to 150, which fits a byte and is never the 0
        // of an empty page.
        const auto pixels = Solid(w, h, uint8_t(g + 1));
        entries.push_back(atlas.Insert(GlyphAtlas::Key(0, 20, g), w, h, 1, h, pixels.data()));
        ASSERT_EQ(entries.back().width, w);
    }
    for (size_t a = 0; a < entries.size(); ++a)
        for (size_t b = a + 1; b < entries.size(); ++b)
            ASSERT_FALSE(Overlap(entries[a], entries[b])) << a << " and " << b;
    // Compares the first and last pixel of each glyph once all are in. A later glyph written over
    // an earlier one, or rows copied with the wrong stride, would change one of them.
    for (size_t g = 0; g < entries.size(); ++g) {
        const auto& e = entries[g];
        const uint8_t* page = atlas.PagePixels(e.page);
        EXPECT_EQ(page[size_t(e.y) * 256 + e.x], uint8_t(g + 1));
        EXPECT_EQ(page[size_t(e.y + e.height - 1) * 256 + e.x + e.width - 1], uint8_t(g + 1));
    }
    EXPECT_GT(atlas.PageCount(), 1) << "150 glyphs overflow one 256 x 256 page";
}

TEST(GlyphAtlas, DirtyRectangleCoversNewGlyphsAndIsTakenOnce) {
    GlyphAtlas atlas(128, 2);
    const auto a = Solid(10, 12, 200);
    const uint64_t v0 = atlas.version();
    const auto& first = atlas.Insert(GlyphAtlas::Key(1, 16, 5), 10, 12, 0, 12, a.data());
    EXPECT_GT(atlas.version(), v0);
    GlyphAtlas::DirtyRect r;
    ASSERT_TRUE(atlas.TakeDirty(0, r));
    EXPECT_EQ(r.x0, 0);  // a new page is uploaded whole the first time
    EXPECT_EQ(r.x1, 128);
    EXPECT_FALSE(atlas.TakeDirty(0, r)) << "nothing changed since";

    // Taken after the first upload, so that the next comparison sees only the second insert.
    const uint64_t v1 = atlas.version();
    const auto& second = atlas.Insert(GlyphAtlas::Key(1, 16, 6), 10, 12, 0, 12, a.data());
    EXPECT_GT(atlas.version(), v1);
    ASSERT_TRUE(atlas.TakeDirty(0, r));
    EXPECT_LE(r.x0, second.x);
    EXPECT_LE(r.y0, second.y);
    EXPECT_GE(r.x1, second.x + second.width);
    EXPECT_GE(r.y1, second.y + second.height);
    // Matters when the second glyph lies at least two pixels to the right of the first: the
    // rectangle may then not cover the first glyph too. With any other placement the condition
    // holds without testing that.
    EXPECT_FALSE(r.x0 <= first.x && r.x1 >= first.x + first.width && r.y0 <= first.y &&
                 r.y1 >= first.y + first.height && first.x + first.width <= second.x - 2)
        << "only what changed is dirty";
    EXPECT_FALSE(atlas.TakeDirty(0, r));
}

TEST(GlyphAtlas, CachedGlyphIsFoundAndEmptyGlyphTakesNoSpace) {
    GlyphAtlas atlas(64, 1);
    EXPECT_EQ(atlas.Find(GlyphAtlas::Key(0, 10, 3)), nullptr);
    // A glyph with no size needs no pixels, so null is passed. It still gets an entry, which lets
    // Find tell a known blank glyph from one not seen yet.
    const auto& space = atlas.Insert(GlyphAtlas::Key(0, 10, 3), 0, 0, 0, 0, nullptr);
    EXPECT_EQ(space.width, 0);
    EXPECT_EQ(atlas.PageCount(), 0) << "a space needs no page";
    ASSERT_NE(atlas.Find(GlyphAtlas::Key(0, 10, 3)), nullptr);
    EXPECT_EQ(atlas.Find(GlyphAtlas::Key(0, 11, 3)), nullptr) << "size is part of the key";
    EXPECT_EQ(atlas.Find(GlyphAtlas::Key(1, 10, 3)), nullptr) << "face is part of the key";
}

TEST(GlyphAtlas, FullAtlasLogsOnceAndDrawsNewGlyphsAsNothing) {
    LogCapture log;
    GlyphAtlas atlas(64, 1);
    const auto big = Solid(30, 30, 255);
    int placed = 0, dropped = 0;
    for (uint32_t g = 0; g < 10; ++g) {
        // A glyph that finds no room comes back with width 0, which is how dropped glyphs are
        // counted.
        const auto& e = atlas.Insert(GlyphAtlas::Key(0, 30, g), 30, 30, 0, 30, big.data());
        (e.width > 0 ? placed : dropped)++;
    }
    EXPECT_EQ(placed, 4) << "four padded 32 x 32 cells fit a 64 x 64 page";
    EXPECT_EQ(dropped, 6);
    EXPECT_EQ(atlas.PageCount(), 1);
    // Six glyphs are dropped, but the message must appear only for the first.
    EXPECT_EQ(log.Count("glyph atlas full"), 1);
    EXPECT_EQ(atlas.GlyphCount(), 10u) << "dropped glyphs are cached and not retried";
    EXPECT_TRUE(atlas.overflowed());
}

TEST(GlyphAtlas, ResetForgetsGlyphsClearsPagesAndMarksThemForUpload) {
    LogCapture log;
    GlyphAtlas atlas(64, 1);
    const auto big = Solid(30, 30, 255);
    // Four glyphs fill the page and the fifth overflows it, so Reset has an overflow flag to clear
    // as well as glyphs.
    for (uint32_t g = 0; g < 5; ++g)
        atlas.Insert(GlyphAtlas::Key(0, 30, g), 30, 30, 0, 30, big.data());
    GlyphAtlas::DirtyRect r;
    // Empties the dirty state first, so the dirty rectangle taken after Reset can only come from
    // Reset.
    atlas.TakeDirty(0, r);
    const uint32_t generation = atlas.Generation();
    atlas.Reset();
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_FALSE(atlas.overflowed());
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    EXPECT_EQ(atlas.Find(GlyphAtlas::Key(0, 30, 0)), nullptr);
    // The cleared page has to be uploaded whole, or the renderer's copy would keep the old glyphs.
    ASSERT_TRUE(atlas.TakeDirty(0, r));
    EXPECT_EQ(r.x1 - r.x0, 64);
    EXPECT_EQ(r.y1 - r.y0, 64);
    const uint8_t* page = atlas.PagePixels(0);
    EXPECT_EQ(std::count(page, page + 64 * 64, uint8_t(0)), 64 * 64);
    // Room again: four glyphs fit as before.
    for (uint32_t g = 10; g < 14; ++g)
        EXPECT_GT(atlas.Insert(GlyphAtlas::Key(0, 30, g), 30, 30, 0, 30, big.data()).width, 0);
}

}  // namespace
}  // namespace eng
