/*
 * Writes one typed argument as text for a format item. Strings and bools are written directly; for
 * numbers, the format is either split into a standard letter with a precision or handed on as a
 * custom pattern. F, N and P are themselves turned into custom patterns, G and R use the general
 * number form, and D and X are laid out here for integers. The number members share a union, so
 * `kind_` has to be tested before one of them is read.
 */
#include "engine/text/FormatArg.h"

#include "engine/text/CustomFormat.h"
#include "engine/text/NumberText.h"

namespace eng::text {
namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A standard format is one letter and at most two digits; anything else is a custom pattern.
bool SplitStandard(std::string_view format, char& letter, int& precision) {
    // The length limit makes "F10" standard but "F100" custom. On failure `letter` is untouched,
    // while `precision` may already have changed.
    if (format.empty() || format.size() > 3 || !IsLetter(format[0])) return false;
    precision = -1;
    for (size_t i = 1; i < format.size(); ++i) {
        if (!IsDigit(format[i])) return false;
        // -1 means that no digits were given, which keeps "F" (default decimals) apart from "F0"
        // (none).
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    letter = format[0];
    return true;
}

// The custom pattern that a fixed, grouped or percent standard format stands for.
void StandardPattern(char upper, int decimals, char (&buf)[128], std::string_view& pattern) {
    size_t n = 0;
    auto put = [&](char c) { buf[n++] = c; };
    if (upper == 'N' || upper == 'P') {
        put('#');
        put(',');
    }
    put('0');
    if (decimals > 0) put('.');
    for (int i = 0; i < decimals; ++i) put('0');
    if (upper == 'P') {
        put(' ');
        put('%');
    }
    pattern = std::string_view(buf, n);
}

void AppendHex(std::string& out, long long value, int minDigits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Hexadecimal shows the two's-complement bits, as for a 32-bit value when it fits.
    unsigned long long bits = static_cast<unsigned long long>(value);
    // The mask makes -1 print as FFFFFFFF, while -2147483649 keeps all 64 bits and prints as
    // FFFFFFFF7FFFFFFF.
    if (value >= INT32_MIN && value <= INT32_MAX) bits &= 0xFFFFFFFFull;
    char tmp[16];
    int n = 0;
    // Digits come out lowest first, at most 16 for 64 bits. Testing at the end gives zero its
    // single "0".
    do {
        tmp[n++] = digits[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    // A precision of -1 adds no padding; 255 with "X4" becomes "00FF".
    for (int i = n; i < minDigits; ++i) out += '0';
    while (n > 0) out += tmp[--n];
}

}  // namespace

bool FormatArg::AppendTo(std::string& out, std::string_view format) const {
    switch (kind_) {
        case Kind::String:
            out += s_;
            return true;
        case Kind::Bool:
            out += b_ ? "True" : "False";
            return true;
        default:
            break;
    }
    char letter = 0;
    int precision = -1;
    // An empty format skips this block and reaches AppendCustom at the end as an empty pattern.
    if (!format.empty() && SplitStandard(format, letter, precision)) {
        // Only the dispatch ignores case; `letter` keeps the original because X and x choose the
        // case of the hex digits.
        const char upper = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
        char buf[128];
        std::string_view pattern;
        switch (upper) {
            case 'F':
            case 'N':
            case 'P':
                StandardPattern(upper, precision < 0 ? 2 : precision, buf, pattern);
                if (kind_ == Kind::Int) AppendCustom(out, i_, pattern);
                if (kind_ == Kind::Float) AppendCustom(out, f_, pattern);
                if (kind_ == Kind::Double) AppendCustom(out, d_, pattern);
                return true;
            case 'G':
            case 'R':
                if (kind_ == Kind::Int) AppendInt(out, i_);
                if (kind_ == Kind::Float) AppendGeneral(out, f_, precision > 0 ? precision : 7);
                if (kind_ == Kind::Double) AppendGeneral(out, d_, precision > 0 ? precision : 15);
                return true;
            case 'D':
            case 'X':
                if (kind_ == Kind::Int) {
                    if (upper == 'X') {
                        AppendHex(out, i_, precision, letter == 'X');
                    } else {
                        // The sign goes before the zero padding and does not count as a digit: -5
                        // with "D3" is "-005".
                        if (i_ < 0) out += '-';
                        DecimalDigits d;
                        ToDecimalDigits(i_, d);
                        // `point` is the full digit count, although `digits` has lost its trailing
                        // zeros. 1200 arrives as "12" with point 4, so "D6" pads two zeros and the
                        // last loop restores the other two: "001200".
                        const int len = d.point > 0 ? d.point : 0;
                        for (int i = len; i < precision; ++i) out += '0';
                        // Zero has no digits at all; padding supplies them for "D3", but without a
                        // positive precision one must be written here.
                        if (i_ == 0 && precision <= 0) out += '0';
                        for (int i = 0; i < len; ++i) out += i < d.length ? d.digits[i] : '0';
                    }
                    return true;
                }
                break;
            default:
                break;
        }
        // Reached for an unknown letter and also for D or X on a float or double. The default form
        // is written before returning false, so the caller still has text to show.
        if (kind_ == Kind::Int) AppendInt(out, i_);
        if (kind_ == Kind::Float) AppendFloat(out, f_);
        if (kind_ == Kind::Double) AppendDouble(out, d_);
        return false;
    }
    if (kind_ == Kind::Int) AppendCustom(out, i_, format);
    if (kind_ == Kind::Float) AppendCustom(out, f_, format);
    if (kind_ == Kind::Double) AppendCustom(out, d_, format);
    return true;
}

}  // namespace eng::text
