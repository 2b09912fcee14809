#include "engine/text/NumberParse.h"

#include <cmath>
#include <limits>
#include <string>

#include <fast_float/fast_float.h>

namespace eng::text {
namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Trims blanks at both ends; a run of NUL characters at the very end (left by fixed-size
// text buffers) is dropped first, as number texts have always tolerated it.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Length of a UTF-8 encoded Unicode space at the start (or, with `back`, the end) of `s`,
// 0 when there is none. Covers the characters a general white-space trim removes.
size_t UnicodeSpaceLength(std::string_view s, bool back, bool withNul) {
    if (s.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(back ? s.back() : s.front());
    if (c == ' ' || (c >= '\t' && c <= '\r') || (withNul && c == 0)) return 1;
    static constexpr std::string_view kSpaces[] = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
        "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (std::string_view sp : kSpaces) {
        if (s.size() >= sp.size() &&
            (back ? s.substr(s.size() - sp.size()) : s.substr(0, sp.size())) == sp) {
            return sp.size();
        }
    }
    return 0;
}

// Trims Unicode white space at both ends, with `withNul` also NUL characters.
std::string_view TrimUnicode(std::string_view s, bool withNul) {
    while (size_t n = UnicodeSpaceLength(s, false, withNul)) s.remove_prefix(n);
    while (size_t n = UnicodeSpaceLength(s, true, withNul)) s.remove_suffix(n);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The special names accepted in place of a number.
bool ParseSpecial(std::string_view text, double& out) {
    std::string_view s = TrimUnicode(text, false);
    if (s == "Infinity" || s == "+Infinity") {
        out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == "-Infinity") {
        out = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == "NaN" || s == "+NaN" || s == "-NaN") {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

// Checks the grammar and copies the number without blanks, thousands commas and a leading
// '+' into `clean` (what fast_float accepts). Sets `allZero` when no digit is non-zero.
template <class Buffer>
bool Scan(std::string_view text, Buffer& clean, bool& allZero) {
    std::string_view s = TrimBlanks(text);
    size_t i = 0;
    allZero = true;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean.push('-');
        ++i;
    }
    bool digits = false;
    while (i < s.size()) {
        const char c = s[i];
        if (IsDigit(c)) {
            digits = true;
            if (c != '0') allZero = false;
            clean.push(c);
        } else if (c == ',' && digits) {
            // Thousands separators are accepted anywhere after the first integer digit.
        } else {
            break;
        }
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        clean.push('.');
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            digits = true;
            if (s[i] != '0') allZero = false;
            clean.push(s[i]);
            ++i;
        }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        const size_t mark = clean.size();
        clean.push('e');
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            if (s[j] == '-') clean.push('-');
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) clean.push(s[j++]);
            i = j;
        } else {
            clean.truncate(mark);  // not an exponent; the leftover 'e' fails below
        }
    }
    return i == s.size();
}

// A small growable buffer that stays on the stack for every realistic number text.
struct CleanBuffer {
    char local[128];
    std::string heap;
    size_t n = 0;
    bool onHeap = false;
    void push(char c) {
        if (!onHeap && n < sizeof(local)) {
            local[n++] = c;
            return;
        }
        if (!onHeap) {
            heap.assign(local, n);
            onHeap = true;
        }
        heap.push_back(c);
        ++n;
    }
    size_t size() const { return n; }
    void truncate(size_t m) {
        n = m;
        if (onHeap) heap.resize(m);
    }
    const char* data() const { return onHeap ? heap.data() : local; }
};

template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
    out = 0;
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) return false;
    // Accumulate toward the negative side so the most negative value fits.
    Int value = 0;
    const Int minValue = std::numeric_limits<Int>::min();
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        const Int digit = static_cast<Int>(s[i] - '0');
        if (value < (minValue + digit) / 10) return false;
        value = static_cast<Int>(value * 10 - digit);
    }
    if (!negative) {
        if (value == minValue) return false;
        value = static_cast<Int>(-value);
    }
    out = value;
    return true;
}

}  // namespace

bool ParseDouble(std::string_view text, double& out) {
    out = 0;
    CleanBuffer clean;
    bool allZero = true;
    if (!Scan(text, clean, allZero)) return ParseSpecial(text, out);
    if (allZero) return true;  // "-0" reads as +0
    double value = 0;
    const char* first = clean.data();
    auto r = fast_float::from_chars(first, first + clean.size(), value);
    if (r.ptr != first + clean.size() || std::isinf(value)) return false;
    out = value;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    out = 0;
    double value = 0;
    if (!ParseDouble(text, value)) return false;
    // 2^128 - 2^103 is the midpoint between the largest float and 2^128: from there on the
    // nearest float is infinity, which for a finite text means the value is too large.
    constexpr double kFloatOverflow = 3.4028235677973366e38;
    if (std::isfinite(value) && std::fabs(value) >= kFloatOverflow) return false;
    out = static_cast<float>(value);
    return true;
}

bool ParseInt32(std::string_view text, int32_t& out) {
    return ParseInteger(text, out);
}

bool ParseInt64(std::string_view text, int64_t& out) {
    return ParseInteger(text, out);
}

bool ParseBool(std::string_view text, bool& out) {
    out = false;
    std::string_view s = TrimUnicode(text, true);
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsNoCase(s, "true")) {
        out = true;
        return true;
    }
    return equalsNoCase(s, "false");
}

}  // namespace eng::text
