#pragma once
// Composite formatting: "{0}", "{1}", ... in a pattern are replaced by typed arguments, with
// an optional alignment "{0,5}" / "{0,-5}" (padded with spaces to that many characters, right-
// or left-aligned) and an optional format "{0:#0.0}" (see FormatArg::AppendTo). "{{" and "}}"
// write single braces.
//
// A malformed pattern (an unclosed or stray brace, an index without an argument, a bad
// alignment) logs one error naming the pattern and produces the pattern text unchanged, so a
// broken content string stays visible instead of crashing or vanishing. An unknown standard
// format logs an error and prints that argument in its default form.
//
// AppendFormat writes into a caller-owned string and allocates only when it must grow; reuse
// one string for labels rebuilt every frame.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/FormatArg.h"

namespace eng::text {

// Appends the formatted text to `out`. Returns false for a malformed pattern (then the
// pattern itself was appended).
bool AppendFormat(std::string& out, std::string_view pattern, std::span<const FormatArg> args);
inline bool AppendFormat(std::string& out, std::string_view pattern,
                         std::initializer_list<FormatArg> args) {
    return AppendFormat(out, pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string Format(std::string_view pattern, std::span<const FormatArg> args);
inline std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return Format(pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace eng::text
