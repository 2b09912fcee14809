#pragma once
// The glyph atlas: CPU pages of 8-bit coverage into which rasterised glyphs are packed on shelves,
// with every glyph cached by (face, pixel size, glyph id), so a glyph is rasterised and stored
// once. The renderer mirrors each page in a texture and uploads only what changed:
//
//   if (atlas.version() != seenVersion) {            // one integer compare per frame
//       for (int p = 0; p < atlas.PageCount(); ++p) {
//           GlyphAtlas::DirtyRect r;
//           if (!atlas.TakeDirty(p, r)) continue;     // nothing new on this page
//           // first time for page p: create a PageSize() x PageSize() R8 texture
//           // upload rows r.y0..r.y1-1, columns r.x0..r.x1-1 of atlas.PagePixels(p)
//           //   (row stride PageSize() bytes; GL_UNPACK_ROW_LENGTH = PageSize())
//       }
//       seenVersion = atlas.version();
//   }
//
// A glyph's place never changes until the atlas is Reset (when it filled up: see
// FontTextEngine::EndFrame); a reset bumps Generation(), clears every page and marks each one
// dirty over its whole area, so the upload loop above needs nothing special for it. Coverage is
// linear alpha: draw with the quad's colour times the sampled value.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class GlyphAtlas {
public:
    // Where a cached glyph lives and how to place it. `left`/`top` are the bitmap's upper-left
    // corner relative to the pen on the baseline, in raster pixels (top upwards); a glyph with
    // no pixels (a space) has width 0 and no page area.
    struct Entry {
        uint16_t page = 0;
        uint16_t x = 0, y = 0;  // upper-left corner in the page, pixels
        uint16_t width = 0, height = 0;
        int16_t left = 0, top = 0;
    };
    // Half-open pixel rectangle [x0, x1) x [y0, y1).
    struct DirtyRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    static constexpr int kDefaultPageSize = 1024;
    static constexpr int kDefaultMaxPages = 8;

    // `pageSize` is clamped to [64, 4096]; `maxPages` to [1, 64].
    explicit GlyphAtlas(int pageSize = kDefaultPageSize, int maxPages = kDefaultMaxPages);

    static uint64_t Key(uint32_t face, uint32_t pixelSize, uint32_t glyphId) {
        return (uint64_t(face & 0xFF) << 56) | (uint64_t(pixelSize & 0xFFFFFF) << 32) | glyphId;
    }
    // The cached entry, or null.
    const Entry* Find(uint64_t key) const;
    // Stores a glyph bitmap (`pixels` width x height, rows top to bottom) under `key` and returns
    // its entry. When every page is full the glyph is cached with no pixels (it draws as
    // nothing) and the overflow is logged once.
    const Entry& Insert(uint64_t key, int width, int height, int left, int top,
                        const uint8_t* pixels);

    int PageSize() const { return pageSize_; }
    int PageCount() const { return int(pages_.size()); }
    // PageSize() x PageSize() bytes, rows top to bottom.
    const uint8_t* PagePixels(int page) const;
    // Bumped whenever any page gains pixels or a page is added.
    uint64_t version() const { return version_; }
    // The area of `page` changed since the last TakeDirty of that page; false when none. A new
    // page starts dirty over its whole area so its first upload initialises the texture.
    bool TakeDirty(int page, DirtyRect& out);
    // Number of cached glyphs (with or without pixels).
    size_t GlyphCount() const { return entries_.size(); }
    // True once a glyph found no room since the last Reset.
    bool overflowed() const { return overflowed_; }
    // Forgets every glyph and clears the pages (kept allocated, dirty over their whole area).
    // Every quad laid out before refers to stale places; Generation() tells them apart.
    void Reset();
    uint32_t Generation() const { return generation_; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextY = 0;
        DirtyRect dirty;
    };
    bool Allocate(int w, int h, int& page, int& x, int& y);
    bool AllocateOn(Page& page, int w, int h, int& x, int& y);

    int pageSize_;
    int maxPages_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t version_ = 0;
    uint32_t generation_ = 0;
    bool overflowed_ = false;
};

}  // namespace eng
