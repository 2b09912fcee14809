#pragma once
// Parsers for the number and boolean texts of tables, saves and settings, with the rules the
// game's content was written for (the "en-US" culture):
//   double / float: optional blanks, an optional '+' or '-', digits with optional thousands
//     commas after the first digit (never after the point: "1,,0" is 10, "1.234,5" fails), an
//     optional '.' and fraction, an optional exponent "e"/"E" with sign and digits, optional
//     blanks. The whole text must match. "Infinity", "-Infinity" and "NaN" (exact case, also
//     "+Infinity", "+NaN", "-NaN") name the special values. A finite text whose value is too
//     large for the type fails; one too small becomes zero. A float is read as a double and
//     then narrowed. A text of zeros ("-0") gives +0.
//   int32 / int64: optional blanks, optional sign, decimal digits, optional blanks; overflow
//     fails.
//   bool: "True" or "False" in any letter case, with surrounding white space.
// Blanks are space, tab, line feed, vertical tab, form feed and carriage return (for bool
// and the special names also the Unicode spaces such as U+00A0). Numbers also accept NUL
// characters at the very end, bools NUL characters at either end.
// Every parser returns true and sets `out` on success; on failure it returns false and sets
// `out` to 0 / false, so callers that only want the default can ignore the result. Nothing
// is logged here: the callers decide whether a bad text deserves a log line.
#include <cstdint>
#include <string_view>

namespace eng::text {

bool ParseDouble(std::string_view text, double& out);
bool ParseFloat(std::string_view text, float& out);
bool ParseInt32(std::string_view text, int32_t& out);
bool ParseInt64(std::string_view text, int64_t& out);
bool ParseBool(std::string_view text, bool& out);

}  // namespace eng::text
