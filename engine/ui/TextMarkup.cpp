/*
 * Splits a label string into visible bytes, a source offset for each byte, and spans of size and
 * colour. Parse() walks the input once: TryTag() consumes a valid tag, updates the stack of open
 * tags and starts a span, while other input is decoded and appended through Append(), which keeps
 * visible_ and source_ in step. Tags still open at the end apply to the rest of the text.
 */
#include "engine/ui/TextMarkup.h"

#include <atomic>
#include <cstdlib>

#include "engine/log/Log.h"

namespace eng {

namespace {

// Nesting deeper than this is almost certainly broken markup; further tags stay as text.
constexpr size_t kMaxDepth = 32;
// A tag longer than this is not a tag.
constexpr size_t kMaxTagLength = 64;

// rgb has red in the highest byte: orange, 0xFFA500, is red 255, green 165, blue 0.
struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},    {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF},
    {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},   {"orange", 0xFFA500},
    {"purple", 0x800080}, {"red", 0xFF0000},       {"silver", 0xC0C0C0},  {"teal", 0x008080},
    {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Strips only a matching pair. A lone quote stays in the value, which then fails to parse as a
// size or colour.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A plain decimal number ("40", "12.5"); no sign, exponent or trailing junk.
bool ParseSize(std::string_view v, float& out) {
    // The length limit also bounds the value, so it cannot overflow a float.
    if (v.empty() || v.size() > 12) return false;
    // scale is 0 until the dot, then holds the weight of the next digit: "12.5" gives 12, then 12
    // + 5 * 0.1. A second dot finds scale non-zero and is rejected.
    double value = 0, scale = 0;
    bool digits = false;
    for (char c : v) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale *= 0.1;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            return false;
        }
    }
    // Rejects a lone "." and zero, while "5." passes as 5.
    if (!digits || value <= 0) return false;
    out = float(value);
    return true;
}

}  // namespace

// The first byte is read unchecked, so i must be below s.size() on entry.
char32_t TextMarkup::DecodeUtf8(std::string_view s, size_t& i, bool* valid) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (valid) *valid = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    // min is the smallest code point that needs this many bytes. The pair C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    char32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    }
    // len is still 0 for a stray continuation byte or an impossible lead byte.
    if (len == 0 || i + len > s.size()) {
        ++i;
        if (valid) *valid = false;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is decoded afresh and
            // a good character there is kept.
            ++i;
            if (valid) *valid = false;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        if (valid) *valid = false;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

bool TextMarkup::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha stays 255 when only six digits are given.
        uint32_t bytes[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < hex.size(); k += 2) {
            const int hi = HexDigit(hex[k]), lo = HexDigit(hex[k + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[k / 2] = uint32_t(hi * 16 + lo);
        }
        out = Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(value, named.name)) {
            out = Color::FromRgb(named.rgb);
            return true;
        }
    }
    return false;
}

// Needs at least one span, with begins in ascending order. A hint that is out of range or already
// past the offset restarts the search at 0.
size_t TextMarkup::SpanAt(uint32_t offset, size_t hint) const {
    size_t k = hint < spans_.size() ? hint : 0;
    if (spans_[k].begin > offset) k = 0;
    while (k + 1 < spans_.size() && spans_[k + 1].begin <= offset) ++k;
    return k;
}

// All bytes of one character share the offset of its first source byte, so the three bytes of a
// U+FFFD map back to the single bad byte.
void TextMarkup::Append(std::string_view bytes, uint32_t source) {
    visible_.append(bytes);
    for (size_t k = 0; k < bytes.size(); ++k) source_.push_back(source);
}

void TextMarkup::PushSpan() {
    Span span;
    span.begin = uint32_t(visible_.size());
    span.size = baseSize_;
    span.color = baseColor_;
    // The innermost open tag of each kind wins.
    bool haveSize = false, haveColor = false;
    for (size_t k = stack_.size(); k-- > 0;) {
        if (stack_[k].isSize && !haveSize) {
            span.size = stack_[k].size;
            haveSize = true;
        } else if (!stack_[k].isSize && !haveColor) {
            span.color = stack_[k].color;
            haveColor = true;
        }
    }
    // Tags with no visible text between them share a start, so the later span replaces the earlier
    // one: "<size=40><color=red>Hi" leaves one span at 0, size 40 and red. This keeps the begins
    // strictly increasing.
    if (!spans_.empty() && spans_.back().begin == span.begin) {
        spans_.back() = span;
    } else {
        spans_.push_back(span);
    }
}

// On false the stack and spans are unchanged and Parse() shows the '<' as ordinary text; end means
// something only on true.
bool TextMarkup::TryTag(std::string_view text, size_t at, size_t& end) {
    const size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos || close - at > kMaxTagLength) return false;
    const std::string_view body = text.substr(at + 1, close - at - 1);
    // In "a < b <size=40>" the first '<' finds the '>' of the real tag. Refusing it here leaves
    // that tag to be tried on its own.
    if (body.find('<') != std::string_view::npos) return false;
    end = close + 1;
    if (!body.empty() && body[0] == '/') {
        const std::string_view name = body.substr(1);
        if (stack_.empty()) return false;
        const bool isSize = EqualsIgnoreCase(name, "size");
        if (!isSize && !EqualsIgnoreCase(name, "color")) return false;
        if (stack_.back().isSize != isSize) return false;
        stack_.pop_back();
        PushSpan();
        return true;
    }
    const size_t eq = body.find('=');
    // The depth limit applies to opening tags only; closing tags were handled above, so a full
    // stack can still unwind.
    if (eq == std::string_view::npos || stack_.size() >= kMaxDepth) return false;
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = body.substr(eq + 1);
    Open open{};
    if (EqualsIgnoreCase(name, "size")) {
        open.isSize = true;
        if (!ParseSize(Unquote(value), open.size)) return false;
    } else if (EqualsIgnoreCase(name, "color")) {
        open.isSize = false;
        if (!ParseColor(value, open.color)) return false;
    } else {
        return false;
    }
    stack_.push_back(open);
    PushSpan();
    return true;
}

void TextMarkup::Parse(std::string_view text, bool rich, float baseSize, const Color& baseColor) {
    visible_.clear();
    source_.clear();
    spans_.clear();
    stack_.clear();
    baseSize_ = baseSize;
    baseColor_ = baseColor;
    invalid_ = 0;
    // Gives text before the first tag the base style and makes sure SpanAt() has a span to read.
    PushSpan();
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        size_t end = 0;
        if (c == '<' && rich && TryTag(text, i, end)) {
            i = end;
            continue;
        }
        // Dropping the carriage return turns a CR LF pair into one line break. Later bytes keep
        // their true source offsets.
        if (c == '\r') {
            ++i;
            continue;
        }
        const size_t start = i;
        bool valid = true;
        DecodeUtf8(text, i, &valid);
        if (valid) {
            Append(text.substr(start, i - start), uint32_t(start));
        } else {
            ++invalid_;
            // U+FFFD encoded as UTF-8, so visible_ can be decoded again without errors.
            Append("\xEF\xBF\xBD", uint32_t(start));
        }
    }
    source_.push_back(uint32_t(text.size()));
}

void LogInvalidTextBytes(int count, std::string_view text) {
    static std::atomic<int> reported{0};
    constexpr int kMaxReports = 8;
    if (count <= 0) return;
    // The atomic increment gives each caller its own number, even across threads, so the eighth
    // report alone carries the suppression note.
    const int n = reported.fetch_add(1);
    if (n >= kMaxReports) return;
    Log::Warningf("Text: {} invalid UTF-8 byte(s) shown as U+FFFD in a label of {} bytes{}", count,
                  text.size(), n + 1 == kMaxReports ? " (further reports suppressed)" : "");
}

}  // namespace eng
