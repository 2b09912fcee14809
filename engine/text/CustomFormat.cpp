/*
 * Turns a number into text by laying its decimal digits out over a pattern. The AppendCustom
 * overloads reduce the value to DecimalDigits, and AppendCustomDigits picks one section of the
 * pattern for it. WriteSection then walks that section twice: Analyse counts placeholders and
 * scaling, and the second walk emits characters once the digits have been scaled and rounded. The
 * scan loops step over quoted and escaped text through SkipLiteral, so a ';', '%' or '0' inside a
 * literal has no special meaning.
 */
#include "engine/text/CustomFormat.h"

#include <cmath>

namespace eng::text {
namespace {

// Placeholder layout of one section, gathered before any digit is written.
struct SectionInfo {
    int intPlaceholders = 0;
    int firstIntZero = -1;  // index among integer placeholders of the first '0'
    int decPlaceholders = 0;
    int lastDecZero = -1;  // index among decimal placeholders of the last '0'
    int scale = 0;         // decimal exponent shift from '%' and scaling commas
    bool grouping = false;
    bool hasPoint = false;
};

// Steps over a literal starting at pattern[i] ('...' "..." or \x) and returns the index
// after it; `emit` receives the literal's characters.
template <class Emit>
size_t SkipLiteral(std::string_view p, size_t i, Emit&& emit) {
    // An unclosed quote runs to the end of the pattern. In that case, and for a trailing
    // backslash, the result is p.size() + 1, so callers must test with `<` rather than `!=`.
    const char c = p[i];
    if (c == '\\') {
        if (i + 1 < p.size()) emit(p[i + 1]);
        return i + 2;
    }
    size_t j = i + 1;
    while (j < p.size() && p[j] != c) emit(p[j++]);
    return j + 1;
}

SectionInfo Analyse(std::string_view p) {
    SectionInfo s;
    // A comma's meaning depends on what follows it, so commas are held here until then. In "#,##0"
    // another placeholder follows and grouping turns on; in "0,,", none does and the scale drops
    // by 6. Commas before the first placeholder are ignored.
    int pendingCommas = 0;  // commas seen since the last integer placeholder
    bool commaAfterDigit = false;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'' || c == '"' || c == '\\') {
            i = SkipLiteral(p, i, [](char) {});
            continue;
        }
        if (c == '0' || c == '#') {
            if (s.hasPoint) {
                if (c == '0') s.lastDecZero = s.decPlaceholders;
                ++s.decPlaceholders;
            } else {
                if (pendingCommas > 0 && commaAfterDigit) s.grouping = true;
                pendingCommas = 0;
                if (c == '0' && s.firstIntZero < 0) s.firstIntZero = s.intPlaceholders;
                ++s.intPlaceholders;
                commaAfterDigit = true;
            }
        } else if (c == '.' && !s.hasPoint) {
            s.hasPoint = true;
            if (commaAfterDigit) s.scale -= 3 * pendingCommas;
            pendingCommas = 0;
        } else if (c == ',' && !s.hasPoint) {
            if (commaAfterDigit) ++pendingCommas;
        } else if (c == '%') {
            s.scale += 2;
        }
        ++i;
    }
    if (!s.hasPoint && commaAfterDigit) s.scale -= 3 * pendingCommas;
    return s;
}

// Rounds `d` half away from zero so that `decimals` digits remain after the point.
void RoundTo(DecimalDigits& d, int decimals) {
    // The value reads as 0.DIGITS times 10^point, so `keep` is how many leading digits survive.
    // When it is negative, even the first digit lies below the rounding position and the result is
    // zero.
    const int keep = d.point + decimals;
    if (d.length <= keep) return;
    if (keep < 0) {
        d.length = 0;
    } else {
        const bool up = d.digits[keep] >= '5';
        d.length = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9') --i;
            // Every kept digit was 9, or none was kept, so the carry becomes a new leading 1. For
            // 9.96 at one decimal, digits "996" with point 1 become "1" with point 2, which is 10.
            if (i < 0) {
                d.digits[0] = '1';
                d.length = 1;
                d.point += 1;
            } else {
                d.digits[i] = static_cast<char>(d.digits[i] + 1);
                d.length = i + 1;
            }
        }
    }
    while (d.length > 0 && d.digits[d.length - 1] == '0') --d.length;
    // Stripping trailing zeros first lets a length of 0 stand for zero, which the sign test in
    // WriteSection relies on.
    d.digits[d.length] = '\0';
    if (d.length == 0) d.point = 0;
}

// Splits the pattern at unquoted ';' into at most three sections.
int SplitSections(std::string_view p, std::string_view (&sections)[3]) {
    int count = 0;
    size_t start = 0;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'' || c == '"' || c == '\\') {
            i = SkipLiteral(p, i, [](char) {});
            continue;
        }
        // After two splits any further ';' stays in the third section and is printed as text. This
        // also keeps `count` within the array.
        if (c == ';' && count < 2) {
            sections[count++] = p.substr(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    sections[count++] = p.substr(start < p.size() ? start : p.size());
    return count;
}

// Takes the digits by value because scaling and rounding modify them. The walk below must classify
// characters just as Analyse does, or the placeholder counts no longer match.
void WriteSection(std::string& out, DecimalDigits d, std::string_view p, bool writeSign) {
    const SectionInfo s = Analyse(p);
    // Zero has no digits to shift; moving its point for '%' would count as extra integer digits
    // and print surplus zeros.
    if (d.length > 0) d.point += s.scale;
    RoundTo(d, s.decPlaceholders);
    const bool isZero = d.length == 0;
    // Tested after rounding, so -0.04 under "0.0" prints "0.0" without a sign.
    if (writeSign && d.negative && !isZero) out += '-';

    const int available = d.point > 0 ? d.point : 0;  // integer digits of the value
    // Every integer placeholder from the first '0' rightwards must print, even a '#'. "#00" gives
    // 2, so 7 becomes "07".
    const int minInt = s.firstIntZero >= 0 ? s.intPlaceholders - s.firstIntZero : 0;
    const int total = available > minInt ? available : minInt;
    // Digit k (from the left) of the `total` integer digits, zero-padded on the left.
    auto intDigit = [&](int k) -> char {
        // A negative index is left padding; one past the stored digits is a trailing zero that was
        // stripped, as in 1200 held as "12" with point 4.
        const int idx = k - (total - available);
        return idx >= 0 && idx < d.length ? d.digits[idx] : '0';
    };
    auto emitInt = [&](int k) {
        out += intDigit(k);
        // Counted from the right over padded digits too, so 7 under "0,000" gives "0,007".
        const int right = total - 1 - k;
        if (s.grouping && right > 0 && right % 3 == 0) out += ',';
    };

    int lastNonZero = -1;
    for (int j = 0; j < s.decPlaceholders; ++j) {
        const int idx = d.point + j;
        if (idx >= 0 && idx < d.length && d.digits[idx] != '0') lastNonZero = j;
    }
    // Decimals run to the last '0' placeholder or the last nonzero digit, whichever is further.
    // Under "0.0#", 1.5 prints one decimal and 1.25 prints two. With neither, the count is 0 and
    // the point is dropped.
    const int decCount = (s.lastDecZero > lastNonZero ? s.lastDecZero : lastNonZero) + 1;

    int intIndex = 0;
    int decIndex = 0;
    bool inDecimals = false;
    bool pointSeen = false;
    auto flushLeading = [&]() {
        // The first integer placeholder also writes the digits the pattern has no room for.
        for (int k = 0; k < total - s.intPlaceholders; ++k) emitInt(k);
    };
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'' || c == '"' || c == '\\') {
            i = SkipLiteral(p, i, [&](char ch) { out += ch; });
            continue;
        }
        if ((c == '0' || c == '#') && !inDecimals) {
            if (intIndex == 0) flushLeading();
            // Placeholders align with digits from the right. For 5 under "##0" the first two have
            // no digit and print nothing.
            const int right = s.intPlaceholders - 1 - intIndex;
            if (right < total) emitInt(total - 1 - right);
            ++intIndex;
        } else if ((c == '0' || c == '#') && inDecimals) {
            if (decIndex < decCount) {
                const int idx = d.point + decIndex;
                out += idx >= 0 && idx < d.length ? d.digits[idx] : '0';
            }
            ++decIndex;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            inDecimals = true;
            // With no integer placeholder to trigger it, the point must write the integer digits:
            // 12.5 under ".00" gives "12.50".
            if (s.intPlaceholders == 0) flushLeading();
            if (decCount > 0) out += '.';
        } else if (c == ',') {
            // Grouping and scaling commas are not printed themselves.
        } else {
            out += c;
        }
        ++i;
    }
}

void AppendSpecial(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
    } else {
        out += value < 0 ? "-Infinity" : "Infinity";
    }
}

}  // namespace

void AppendCustomDigits(std::string& out, const DecimalDigits& digits, std::string_view pattern) {
    std::string_view sections[3];
    const int count = SplitSections(pattern, sections);
    const bool isZero = digits.length == 0;
    // The section is chosen before rounding, so a tiny negative value still uses the negative
    // section. An empty section falls back to the first. Only the first writes '-' itself; the
    // negative section must supply its own marker.
    if (isZero && count == 3 && !sections[2].empty()) {
        WriteSection(out, digits, sections[2], false);
    } else if (digits.negative && !isZero && count >= 2 && !sections[1].empty()) {
        WriteSection(out, digits, sections[1], false);
    } else {
        WriteSection(out, digits, sections[0], true);
    }
}

void AppendCustom(std::string& out, double value, std::string_view pattern) {
    if (pattern.empty()) {
        AppendDouble(out, value);
        return;
    }
    DecimalDigits d;
    // A false result is handled as NaN or infinity, and the pattern is then ignored, literals
    // included.
    if (!ToDecimalDigits(value, 15, d)) {
        AppendSpecial(out, value);
        return;
    }
    AppendCustomDigits(out, d, pattern);
}

void AppendCustom(std::string& out, float value, std::string_view pattern) {
    if (pattern.empty()) {
        AppendFloat(out, value);
        return;
    }
    DecimalDigits d;
    // Seven digits hide the noise of widening to double: 0.1f is about 0.10000000149 and becomes
    // 0.1.
    if (!ToDecimalDigits(static_cast<double>(value), 7, d)) {
        AppendSpecial(out, value);
        return;
    }
    AppendCustomDigits(out, d, pattern);
}

void AppendCustom(std::string& out, long long value, std::string_view pattern) {
    if (pattern.empty()) {
        AppendInt(out, value);
        return;
    }
    DecimalDigits d;
    ToDecimalDigits(value, d);
    AppendCustomDigits(out, d, pattern);
}

std::string FormatCustom(double value, std::string_view pattern) {
    std::string s;
    AppendCustom(s, value, pattern);
    return s;
}

}  // namespace eng::text
