#pragma once
// Custom numeric format patterns such as "##.#", "#0", "#0.0" and "0", with the runtime
// rules the game's texts were designed with (invariant culture: "." decimal point, ","
// grouping, no other culture data):
//   '0'  digit placeholder, printed even when it is a leading or trailing zero
//   '#'  digit placeholder, printed only when it is significant
//   '.'  the decimal point (the first one counts; it is omitted when no decimal digit follows)
//   ','  between integer placeholders: thousands grouping; right before the decimal point or
//        the end of the placeholders: divides the value by 1000 per comma
//   '%'  multiplies the value by 100 and prints '%'
//   'x' "x" \x   literal text; any other character is copied as it is
//   ';'  separates sections for positive (and zero), negative and zero values
// A double is first rounded to 15 significant digits and a float to 7 (half away from zero
// on the exact value), then again, half away from zero, to the pattern's decimals. A result
// that rounds to zero prints without '-'. NaN and the infinities print "NaN", "Infinity"
// and "-Infinity"; an empty pattern gives the general form. Exponent notation is not
// supported (an 'E' is copied as a literal).
#include <string>
#include <string_view>

#include "engine/text/NumberText.h"

namespace eng::text {

void AppendCustom(std::string& out, double value, std::string_view pattern);
void AppendCustom(std::string& out, float value, std::string_view pattern);
// Integers keep every digit (no significant-digit rounding).
void AppendCustom(std::string& out, long long value, std::string_view pattern);

// Formats already-rounded digits (see ToDecimalDigits) with `pattern`.
void AppendCustomDigits(std::string& out, const DecimalDigits& digits, std::string_view pattern);

std::string FormatCustom(double value, std::string_view pattern);

}  // namespace eng::text
