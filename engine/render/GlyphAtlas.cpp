/*
 * Packs glyph bitmaps into square CPU pages and remembers where each one went. Insert asks
 * Allocate for a padded cell, which tries the existing pages in order through AllocateOn and adds
 * a page when none has room, then copies the pixels and widens that page's dirty rectangle.
 * TakeDirty hands those rectangles to whoever uploads them. Shelves are never freed one by one;
 * space comes back only through Reset.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/log/Log.h"

namespace eng {

namespace {

// Empty pixels around every glyph so bilinear sampling never bleeds a neighbour in.
constexpr int kPadding = 1;
// A glyph may sit on a shelf up to this much taller than itself before a new shelf pays off.
constexpr float kShelfSlack = 1.35f;

// An empty rectangle is replaced, not merged: its zero corner would otherwise stretch a change at
// 10..20 to 0..20.
void Grow(GlyphAtlas::DirtyRect& r, int x0, int y0, int x1, int y1) {
    if (r.Empty()) {
        r = {x0, y0, x1, y1};
        return;
    }
    r.x0 = std::min(r.x0, x0);
    r.y0 = std::min(r.y0, y0);
    r.x1 = std::max(r.x1, x1);
    r.y1 = std::max(r.y1, y1);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::clamp(pageSize, 64, 4096)), maxPages_(std::clamp(maxPages, 1, 64)) {
    entries_.reserve(1024);
}

// Pages keep their memory, but the cleared pixels must reach the textures as well, hence the full
// dirty areas and the version bump.
void GlyphAtlas::Reset() {
    entries_.clear();
    for (Page& page : pages_) {
        std::fill(page.pixels.begin(), page.pixels.end(), uint8_t(0));
        page.shelves.clear();
        page.nextY = 0;
        page.dirty = {0, 0, pageSize_, pageSize_};
    }
    overflowed_ = false;
    ++generation_;
    ++version_;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(uint64_t key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

const uint8_t* GlyphAtlas::PagePixels(int page) const {
    if (page < 0 || page >= PageCount()) return nullptr;
    return pages_[size_t(page)].pixels.data();
}

// Taking the area also clears it, so a page supports one consumer; a second would miss changes.
bool GlyphAtlas::TakeDirty(int page, DirtyRect& out) {
    if (page < 0 || page >= PageCount()) return false;
    Page& p = pages_[size_t(page)];
    if (p.dirty.Empty()) return false;
    out = p.dirty;
    p.dirty = {};
    return true;
}

bool GlyphAtlas::AllocateOn(Page& page, int w, int h, int& x, int& y) {
    Shelf* best = nullptr;
    for (Shelf& shelf : page.shelves) {
        // Limits wasted height: a cell 10 high accepts shelves from 10 to 15 high, since 10 * 1.35
        // + 2 is 15.5.
        if (shelf.height < h || float(shelf.height) > float(h) * kShelfSlack + 2) continue;
        if (shelf.x + w > pageSize_) continue;
        // The lowest fitting shelf wins, and the earliest one on a tie.
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        // A new shelf gets exactly the cell's height and keeps it until Reset, as the next shelf
        // starts right below.
        if (page.nextY + h > pageSize_ || w > pageSize_) return false;
        page.shelves.push_back({page.nextY, h, 0});
        page.nextY += h;
        best = &page.shelves.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

bool GlyphAtlas::Allocate(int w, int h, int& page, int& x, int& y) {
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (AllocateOn(pages_[p], w, h, x, y)) {
            page = int(p);
            return true;
        }
    }
    if (int(pages_.size()) >= maxPages_) return false;
    Page fresh;
    fresh.pixels.assign(size_t(pageSize_) * size_t(pageSize_), 0);
    fresh.dirty = {0, 0, pageSize_, pageSize_};
    pages_.push_back(std::move(fresh));
    ++version_;
    page = int(pages_.size()) - 1;
    return AllocateOn(pages_.back(), w, h, x, y);
}

const GlyphAtlas::Entry& GlyphAtlas::Insert(uint64_t key, int width, int height, int left, int top,
                                            const uint8_t* pixels) {
    Entry entry;
    entry.left = int16_t(std::clamp(left, -32768, 32767));
    entry.top = int16_t(std::clamp(top, -32768, 32767));
    if (width > 0 && height > 0 && pixels) {
        int page = 0, x = 0, y = 0;
        // Padding goes on both sides, so a 10 x 12 glyph takes a 12 x 14 cell.
        if (Allocate(width + 2 * kPadding, height + 2 * kPadding, page, x, y)) {
            Page& p = pages_[size_t(page)];
            const int gx = x + kPadding, gy = y + kPadding;
            for (int row = 0; row < height; ++row)
                std::memcpy(p.pixels.data() + size_t(gy + row) * size_t(pageSize_) + size_t(gx),
                            pixels + size_t(row) * size_t(width), size_t(width));
            // The padding is left out because it is still zero from when the page was made or
            // reset, and that state is marked dirty as a whole.
            Grow(p.dirty, gx, gy, gx + width, gy + height);
            ++version_;
            entry.page = uint16_t(page);
            entry.x = uint16_t(gx);
            entry.y = uint16_t(gy);
            entry.width = uint16_t(width);
            entry.height = uint16_t(height);
        } else if (!overflowed_) {
            overflowed_ = true;
            Log::Warningf(
                "Text: glyph atlas full ({} pages of {}x{}); new glyphs draw as nothing "
                "until it is reset",
                maxPages_, pageSize_, pageSize_);
        }
    }
    // Blank and unplaced glyphs are stored too, with width 0, so Find succeeds for them next time.
    // The returned reference survives later inserts, but not Reset.
    return entries_.insert_or_assign(key, entry).first->second;
}

}  // namespace eng
