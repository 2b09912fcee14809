#pragma once
// The general text form of numbers that the game shows and saves: doubles with 15
// significant digits, floats with 7, "E+XX" exponent form outside the fixed range,
// "NaN"/"Infinity"/"-Infinity" for the special values and "0" for negative zero. Also the
// decimal-digit view that the custom formats build on, and round-half-to-even.
//
// Every Append* function appends to a caller-owned string and allocates only when that
// string has to grow, so labels rebuilt every frame reuse one buffer.
#include <string>

namespace eng::text {

// The decimal digits of a finite value rounded to a number of significant digits, half away
// from zero on the exact binary value. The value equals 0.d1d2d3... x 10^point; trailing
// zeros are removed, so zero is the empty digit string.
struct DecimalDigits {
    static constexpr int kMaxDigits = 40;
    char digits[kMaxDigits + 1] = {};
    int length = 0;
    int point = 0;
    bool negative = false;
};

// Fills `out` from `value` rounded to `precision` significant digits (1..17). Returns false
// (and leaves `out` as zero) for NaN and the infinities.
bool ToDecimalDigits(double value, int precision, DecimalDigits& out);

// Exact digits of an integer.
void ToDecimalDigits(long long value, DecimalDigits& out);

// The general form with `precision` significant digits: fixed notation when the decimal
// exponent e of the rounded value satisfies -5 < e < precision, otherwise "d.dddE+XX" with
// at least two exponent digits. Negative zero prints as "0".
void AppendGeneral(std::string& out, double value, int precision);

// The default text of a double (15 significant digits) and of a float (7 significant digits
// of its exact value), as "{0}" writes them.
void AppendDouble(std::string& out, double value);
void AppendFloat(std::string& out, float value);
std::string DoubleToString(double value);
std::string FloatToString(float value);

// Decimal text of an integer ("-12", "0").
void AppendInt(std::string& out, long long value);

// `x` rounded to an integer, an exact half going to the even neighbour. The sign of a zero
// result follows `x` (RoundEven(-0.2) is -0); NaN and the infinities come back unchanged.
double RoundEven(double x);

}  // namespace eng::text
