/*
 * Breaks measured items into lines, then stacks and aligns them in a box. The caller fills Items()
 * and calls Fill(), which leaves the lines and the preferred width in members, then Place(), which
 * only reads them, so the order matters. Fill() is greedy: it adds items until a visible one
 * overflows, then ends the line at the last break opportunity or, failing that, inside the word.
 */
#include "engine/ui/TextLineFiller.h"

#include <algorithm>

namespace eng {

namespace {

// Layout arithmetic accumulates float error; a line exactly as wide as its box must still fit.
constexpr float kFitSlack = 1e-3f;

int VerticalIndex(TextAnchor a) {
    return int(a) / 3;
}
int HorizontalIndex(TextAnchor a) {
    return int(a) % 3;
}

}  // namespace

void TextLineFiller::Fill(float width, bool wrap, float emptyAscent, float emptyDescent) {
    lines_.clear();
    preferredWidth_ = 0;
    const uint32_t n = uint32_t(items_.size());
    if (n == 0) return;

    uint32_t lineStart = 0;
    // pen counts each advance, while content stops at the last item that is not a space. With
    // advances of 10, "ab " has pen 30 and content 20.
    float pen = 0, content = 0;
    uint32_t lastBreak = 0;  // 0 = none on this line (a line never breaks before its first item)
    float contentAtBreak = 0;
    // The same pair measured as if wrapping were off: only a line feed resets it, and it feeds
    // preferredWidth_.
    float hardPen = 0, hardContent = 0;

    // Does not move lineStart; callers do that afterwards and then reset or re-measure the pen.
    auto endLine = [&](uint32_t end, float w) {
        Line line;
        line.begin = lineStart;
        line.end = end;
        line.width = w;
        lines_.push_back(line);
    };
    // Re-measures the items [lineStart, upTo) after the line start moved.
    auto remeasure = [&](uint32_t upTo) {
        pen = content = 0;
        lastBreak = 0;
        for (uint32_t k = lineStart; k < upTo; ++k) {
            if (items_[k].breakBefore && k > lineStart) {
                lastBreak = k;
                contentAtBreak = content;
            }
            pen += items_[k].advance;
            if (!items_[k].space) content = pen;
        }
    };

    for (uint32_t i = 0; i < n; ++i) {
        const Item& it = items_[i];
        if (it.hardBreak) {
            preferredWidth_ = std::max(preferredWidth_, hardContent);
            hardPen = hardContent = 0;
            // The feed belongs to the line it ends, so a blank line between two feeds still holds
            // one item and takes its height from it.
            endLine(i + 1, content);
            lineStart = i + 1;
            pen = content = 0;
            lastBreak = 0;
            continue;
        }
        hardPen += it.advance;
        if (!it.space) hardContent = hardPen;

        if (it.breakBefore && i > lineStart) {
            lastBreak = i;
            contentAtBreak = content;
        }
        // Spaces never wrap; they hang past the edge. With width 30 and advances of 10, "abc de"
        // overflows at d (40 + 10), and the break before d ends the first line at width 30. The
        // loop repeats because the remainder may still be too wide; each pass moves lineStart
        // forward, up to i at most, so it ends.
        while (wrap && !it.space && i > lineStart && pen + it.advance > width + kFitSlack) {
            if (lastBreak > lineStart) {
                endLine(lastBreak, contentAtBreak);
                lineStart = lastBreak;
                remeasure(i);
            } else {
                // No break opportunity on this line: split the word, at the last place that
                // does not separate a character from its marks or dependent vowels.
                uint32_t at = i;
                while (at > lineStart + 1 && items_[at].glueBefore) --at;
                // Each place back to the second item was glued, so cut before item i and keep on
                // this line what already fitted.
                if (items_[at].glueBefore) at = i;
                // Measured again because content runs up to item i, while the cut may lie earlier.
                float w = 0, p = 0;
                for (uint32_t k = lineStart; k < at; ++k) {
                    p += items_[k].advance;
                    if (!items_[k].space) w = p;
                }
                endLine(at, w);
                lineStart = at;
                remeasure(i);
            }
        }
        pen += it.advance;
        if (!it.space) content = pen;
    }
    preferredWidth_ = std::max(preferredWidth_, hardContent);
    endLine(n, content);

    for (Line& line : lines_) {
        if (line.begin == line.end) {
            // The empty line after a final line feed takes that line feed's size.
            const bool afterFeed = line.begin > 0;
            line.ascent = afterFeed ? items_[line.begin - 1].ascent : emptyAscent;
            line.descent = afterFeed ? items_[line.begin - 1].descent : emptyDescent;
            continue;
        }
        for (uint32_t k = line.begin; k < line.end; ++k) {
            line.ascent = std::max(line.ascent, items_[k].ascent);
            line.descent = std::max(line.descent, items_[k].descent);
        }
    }
}

void TextLineFiller::Place(const TextRequest& request, TextLayout& out) const {
    const TextStyle& style = request.style;
    const float spacing = style.lineSpacing > 0 ? style.lineSpacing : 1.0f;
    out.lines.resize(lines_.size());
    float top = 0;
    for (size_t k = 0; k < lines_.size(); ++k) {
        const Line& src = lines_[k];
        TextLine& line = out.lines[k];
        line.width = src.width;
        line.top = top;
        // Spacing scales the height but not the baseline, so extra room goes below the text:
        // ascent 8, descent 2 and spacing 1.5 give height 15 with the baseline 8 below the top.
        line.height = (src.ascent + src.descent) * spacing;
        line.baseline = top + src.ascent;
        top += line.height;
    }
    const float total = top;
    float dy = 0;
    switch (VerticalIndex(style.alignment)) {
        case 1:
            // Negative when the text is taller than the box, so it overflows equally at both ends:
            // height 100 and total 130 give -15.
            dy = (request.height - total) * 0.5f;
            break;
        case 2:
            dy = request.height - total;
            break;
        default:
            break;
    }
    const int h = HorizontalIndex(style.alignment);
    for (TextLine& line : out.lines) {
        line.top += dy;
        line.baseline += dy;
        line.x = h == 0   ? 0.0f
                 : h == 1 ? (request.width - line.width) * 0.5f
                          : request.width - line.width;
    }
    out.preferredWidth = preferredWidth_;
    out.preferredHeight = total;
}

}  // namespace eng
