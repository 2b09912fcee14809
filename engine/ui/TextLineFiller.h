#pragma once
// Greedy line filling and alignment shared by the text engines. An engine turns its text into
// items (one per unbreakable cluster: a character, or a shaped cluster of glyphs) with their
// advances, vertical extents and break opportunities; the filler groups them into lines that fit
// the box, measures the lines, stacks them and aligns them. Buffers are reused between calls.
#include <cstdint>
#include <vector>

#include "engine/ui/TextMetrics.h"

namespace eng {

class TextLineFiller {
public:
    struct Item {
        float advance = 0;         // canvas units
        float ascent = 0;          // above the baseline, canvas units
        float descent = 0;         // below the baseline (positive), line gap included
        bool space = false;        // whitespace: not counted at a line's end
        bool breakBefore = false;  // a line may start at this item
        bool hardBreak = false;    // a line feed: ends its line, has no advance
        bool glueBefore = false;   // even a word too wide for the box is not split here
    };
    struct Line {
        uint32_t begin = 0, end = 0;  // items [begin, end), the line feed included
        float width = 0;              // visible width (trailing spaces excluded)
        float ascent = 0, descent = 0;
    };

    std::vector<Item>& Items() { return items_; }
    const std::vector<Line>& lines() const { return lines_; }

    // Fills lines from Items(). No items give no lines. A final line feed is followed by an
    // empty line sized like the feed; `emptyAscent`/`emptyDescent` size any other empty line.
    // A line that cannot fit even one item keeps one item, so filling always makes progress.
    void Fill(float width, bool wrap, float emptyAscent, float emptyDescent);
    // Longest hard line (between line feeds) without wrapping.
    float PreferredWidth() const { return preferredWidth_; }

    // Writes lines to `out.lines` (x, top, height, baseline, width; glyph and source ranges are
    // left to the engine) and the preferred size, aligned in the request's box.
    void Place(const TextRequest& request, TextLayout& out) const;

private:
    std::vector<Item> items_;
    std::vector<Line> lines_;
    float preferredWidth_ = 0;
};

}  // namespace eng
