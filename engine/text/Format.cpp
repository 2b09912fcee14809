/*
 * Expands a composite pattern in one left-to-right pass, appending straight to the caller's
 * string. Plain text is copied in runs; a format item is parsed in place, its argument writes
 * itself through FormatArg::AppendTo, and padding is added afterwards from the number of
 * characters that actually appeared. A syntax error leaves through Fail, which rolls the output
 * back to its size on entry, so the caller gets either the whole expansion or the raw pattern, not
 * a mixture.
 */
#include "engine/text/Format.h"

#include "engine/log/Log.h"

namespace eng::text {
namespace {

// Counts characters, not bytes, so alignment works for any UTF-8 text.
size_t CharCount(std::string_view s) {
    size_t n = 0;
    for (char c : s) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, where C3
        // counts and A9 does not, giving 1.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Largest index and width accepted; beyond them the pattern is treated as malformed.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxWidth = 1000000;

// `mark` must be the size of `out` before the pattern wrote anything; text the caller already had
// in front of it survives. The constant false lets call sites return the result directly.
bool Fail(std::string& out, size_t mark, std::string_view pattern, const char* why) {
    out.resize(mark);
    out.append(pattern);
    Log::Errorf("Format: {} in pattern \"{}\"", why, pattern);
    return false;
}

}  // namespace

bool AppendFormat(std::string& out, std::string_view pattern, std::span<const FormatArg> args) {
    const size_t mark = out.size();
    const size_t n = pattern.size();
    size_t i = 0;
    while (i < n) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return Fail(out, mark, pattern, "stray '}'");
        }
        if (c != '{') {
            // Copy the run of plain text in one go.
            size_t j = i + 1;
            while (j < n && pattern[j] != '{' && pattern[j] != '}') ++j;
            out.append(pattern.substr(i, j - i));
            i = j;
            continue;
        }
        // Tested before item parsing, so "{{0}}" yields the literal text "{0}" and uses no
        // argument.
        if (i + 1 < n && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // A format item: {index[,alignment][:format]}
        ++i;
        while (i < n && pattern[i] == ' ') ++i;
        // At least one digit is required, which rejects "{}" and "{-1}".
        if (i >= n || !IsDigit(pattern[i])) return Fail(out, mark, pattern, "bad format item");
        int index = 0;
        while (i < n && IsDigit(pattern[i])) {
            index = index * 10 + (pattern[i] - '0');
            // Checking after each digit keeps the int from overflowing: the largest value ever
            // computed is 1000000 * 10 + 9.
            if (index > kMaxIndex) return Fail(out, mark, pattern, "index too large");
            ++i;
        }
        while (i < n && pattern[i] == ' ') ++i;
        int width = 0;
        bool leftAlign = false;
        if (i < n && pattern[i] == ',') {
            ++i;
            while (i < n && pattern[i] == ' ') ++i;
            // The minus sign only selects the side; `width` itself stays non-negative, so "{0,-5}"
            // means width 5, left-aligned.
            if (i < n && pattern[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(pattern[i])) return Fail(out, mark, pattern, "bad alignment");
            while (i < n && IsDigit(pattern[i])) {
                width = width * 10 + (pattern[i] - '0');
                if (width > kMaxWidth) return Fail(out, mark, pattern, "alignment too large");
                ++i;
            }
            while (i < n && pattern[i] == ' ') ++i;
        }
        // The format runs to the closing brace; doubled braces inside it stand for one brace.
        char fmtBuf[256];
        size_t fmtLen = 0;
        bool fmtTooLong = false;
        if (i < n && pattern[i] == ':') {
            ++i;
            while (i < n) {
                const char s = pattern[i];
                if (s == '}' || s == '{') {
                    // Pairs are taken greedily from the left: in "{0:0}}}" the first two braces
                    // become one '}' and the third closes the item, giving the format "0}".
                    if (i + 1 < n && pattern[i + 1] == s) {
                        i += 2;
                    } else if (s == '}') {
                        break;
                    } else {
                        return Fail(out, mark, pattern, "'{' inside a number format");
                    }
                } else {
                    ++i;
                }
                if (fmtLen < sizeof(fmtBuf)) {
                    fmtBuf[fmtLen++] = s;
                } else {
                    // Scanning goes on without storing, so a missing closing brace is still found
                    // and reported first.
                    fmtTooLong = true;
                }
            }
        }
        // Also catches leftover characters after the index or alignment, as in "{0x}".
        if (i >= n || pattern[i] != '}') return Fail(out, mark, pattern, "unclosed '{'");
        ++i;
        if (fmtTooLong) return Fail(out, mark, pattern, "number format too long");
        if (static_cast<size_t>(index) >= args.size()) {
            return Fail(out, mark, pattern, "index without an argument");
        }
        const size_t start = out.size();
        const std::string_view format(fmtBuf, fmtLen);
        // A false result is not a pattern error: the argument has already been written in its
        // default form, so padding and the rest of the pattern carry on.
        if (!args[index].AppendTo(out, format)) {
            Log::Errorf("Format: unknown number format \"{}\" in pattern \"{}\"", format, pattern);
        }
        const size_t written = CharCount(std::string_view(out).substr(start));
        // Width is a minimum and longer text is not cut. For "{0,5}" with 42, `written` is 2 and
        // three spaces are added.
        if (static_cast<size_t>(width) > written) {
            const size_t pad = static_cast<size_t>(width) - written;
            if (leftAlign) {
                out.append(pad, ' ');
            } else {
                // Inserting at `start` moves only this item's text, not what precedes it.
                out.insert(start, pad, ' ');
            }
        }
    }
    return true;
}

std::string Format(std::string_view pattern, std::span<const FormatArg> args) {
    std::string s;
    // The result can be ignored because on failure `s` already holds the pattern text.
    AppendFormat(s, pattern, args);
    return s;
}

}  // namespace eng::text
