#pragma once
// Rich-text markup of labels: strips <size=N> and <color=...> tags (nested, closed in order) from
// a UTF-8 string and records which size and colour each visible byte has. Anything that is not a
// well-formed known tag (unknown names, bad values, a closing tag that does not match the
// innermost open one) stays in the text as written. The visible text is also made valid UTF-8:
// each invalid byte becomes U+FFFD. Used by every TextLayoutEngine; buffers are reused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class TextMarkup {
public:
    // A run of visible bytes with one size and colour; it lasts until the next span's start.
    struct Span {
        uint32_t begin = 0;  // byte offset in Visible()
        float size = 0;
        Color color;
    };

    // Parses `text`. With `rich` false the text is taken literally (still sanitised).
    // `baseSize` and `baseColor` apply outside tags.
    void Parse(std::string_view text, bool rich, float baseSize, const Color& baseColor);

    // The text without tags, valid UTF-8, carriage returns removed.
    const std::string& visible() const { return visible_; }
    // Byte offset in the parsed text of every visible byte; one extra entry at the end holds the
    // parsed text's length.
    const std::vector<uint32_t>& sourceOffsets() const { return source_; }
    // Spans in order; the first starts at 0. Never empty after Parse.
    const std::vector<Span>& spans() const { return spans_; }
    // Index of the span that holds visible byte `offset`, searching forward from `hint`.
    size_t SpanAt(uint32_t offset, size_t hint = 0) const;
    // Number of invalid UTF-8 bytes replaced by the last Parse.
    int invalidBytes() const { return invalid_; }

    // Decodes the code point at s[i] and advances i; an invalid or truncated sequence yields
    // U+FFFD and advances by one byte. Overlong forms and surrogates count as invalid.
    static char32_t DecodeUtf8(std::string_view s, size_t& i, bool* valid = nullptr);
    // Parses "#RRGGBB", "#RRGGBBAA" or a colour name (red, white, ...). False when it is none.
    static bool ParseColor(std::string_view value, Color& out);

private:
    struct Open {
        bool isSize;
        float size;
        Color color;
    };
    bool TryTag(std::string_view text, size_t at, size_t& end);
    void Append(std::string_view bytes, uint32_t source);
    void PushSpan();

    std::string visible_;
    std::vector<uint32_t> source_;
    std::vector<Span> spans_;
    std::vector<Open> stack_;
    float baseSize_ = 0;
    Color baseColor_;
    int invalid_ = 0;
};

// Logs invalid UTF-8 found in a label, at most a few times per process so a label rewritten
// every frame cannot flood the log.
void LogInvalidTextBytes(int count, std::string_view text);

}  // namespace eng
