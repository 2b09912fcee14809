/*
 * Turns numbers into their general text form. Floating-point values are first reduced by
 * ToDecimalDigits to a trimmed digit string and a decimal point position, and AppendGeneral then
 * arranges those digits in fixed or exponent notation. The float and double entry points differ
 * only in the precision they pass. Integers are converted separately, without going through
 * floating point, and RoundEven is an independent helper.
 */
#include "engine/text/NumberText.h"

#include <cmath>
#include <cstdlib>

#include <double-conversion/double-to-string.h>

namespace eng::text {
namespace {

// Expects a non-finite value: a finite one would be written as an infinity. AppendGeneral calls it
// only after ToDecimalDigits has returned false.
void AppendSpecial(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
    } else {
        out += value < 0 ? "-Infinity" : "Infinity";
    }
}

}  // namespace

bool ToDecimalDigits(double value, int precision, DecimalDigits& out) {
    out = DecimalDigits{};
    if (!std::isfinite(value)) return false;
    // Zero succeeds with an empty digit string, so callers must test `length` before reading the
    // first digit. Returning here also leaves `negative` false for -0.
    if (value == 0) return true;
    if (precision < 1) precision = 1;
    // The upper limit also keeps the result well inside the `digits` buffer.
    if (precision > 17) precision = 17;
    // The sign is taken from `value` because the converter below is given the absolute value.
    out.negative = value < 0;
    bool sign = false;
    int length = 0;
    int point = 0;
    // PRECISION mode rounds the exact binary value and breaks decimal ties away from zero.
    double_conversion::DoubleToStringConverter::DoubleToAscii(
        std::fabs(value), double_conversion::DoubleToStringConverter::PRECISION, precision,
        out.digits, DecimalDigits::kMaxDigits + 1, &sign, &length, &point);
    while (length > 0 && out.digits[length - 1] == '0') --length;
    // Removing trailing zeros does not move the point: 1500 becomes "15" with point 4, meaning
    // 0.15 x 10^4.
    out.digits[length] = '\0';
    out.length = length;
    out.point = length == 0 ? 0 : point;
    return true;
}

void ToDecimalDigits(long long value, DecimalDigits& out) {
    out = DecimalDigits{};
    if (value == 0) return;
    out.negative = value < 0;
    // Work on the unsigned magnitude so the most negative value does not overflow.
    unsigned long long mag = out.negative ? 0ull - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
    char tmp[24];
    int n = 0;
    while (mag > 0) {
        tmp[n++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    }
    // The point is set before trimming and so records the full digit count. For 1200, `tmp` holds
    // "0021", n is 4, and the copy below leaves "12".
    out.point = n;
    int length = n;
    while (length > 0 && tmp[n - length] == '0') --length;  // trailing zeros sit at tmp[0..]
    for (int i = 0; i < length; ++i) out.digits[i] = tmp[n - 1 - i];
    out.digits[length] = '\0';
    out.length = length;
}

void AppendGeneral(std::string& out, double value, int precision) {
    DecimalDigits d;
    if (!ToDecimalDigits(value, precision, d)) {
        AppendSpecial(out, value);
        return;
    }
    // Handled before the sign and the layout, both of which need at least one digit.
    if (d.length == 0) {
        out += '0';
        return;
    }
    if (d.negative) out += '-';
    // The digits are read as 0.d1d2..., so the scientific exponent is one less than the point:
    // 1234.5 has point 4 and exponent 3.
    const int exponent = d.point - 1;
    // The test uses the rounded value: 9999999.6 at precision 7 rounds up to exponent 7 and prints
    // as "1E+07".
    if (exponent >= precision || exponent < -4) {
        out += d.digits[0];
        if (d.length > 1) {
            out += '.';
            out.append(d.digits + 1, d.length - 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int e = std::abs(exponent);
        if (e < 10) out += '0';
        AppendInt(out, e);
        return;
    }
    // The value is below 1: 0.00025 has digits "25" and point -3, so three zeros follow "0.".
    if (d.point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.point), '0');
        out.append(d.digits, d.length);
        return;
    }
    // A whole number whose trailing zeros were trimmed gets them back here.
    if (d.length <= d.point) {
        out.append(d.digits, d.length);
        out.append(static_cast<size_t>(d.point - d.length), '0');
        return;
    }
    // The point falls inside the digits: "125" with point 2 becomes "12.5".
    out.append(d.digits, d.point);
    out += '.';
    out.append(d.digits + d.point, d.length - d.point);
}

void AppendDouble(std::string& out, double value) {
    AppendGeneral(out, value, 15);
}

void AppendFloat(std::string& out, float value) {
    // Widening to double is exact, so only the precision matters: 0.1f gives "0.1" here but would
    // give "0.100000001490116" with 15 digits.
    AppendGeneral(out, static_cast<double>(value), 7);
}

std::string DoubleToString(double value) {
    std::string s;
    AppendDouble(s, value);
    return s;
}

std::string FloatToString(float value) {
    std::string s;
    AppendFloat(s, value);
    return s;
}

void AppendInt(std::string& out, long long value) {
    char tmp[24];
    int n = 0;
    unsigned long long mag = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                       : static_cast<unsigned long long>(value);
    // The body runs at least once, so zero still produces a digit.
    do {
        tmp[n++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag > 0);
    if (value < 0) out += '-';
    while (n > 0) out += tmp[--n];
}

double RoundEven(double x) {
    if (!std::isfinite(x)) return x;
    const double f = std::floor(x);
    const double frac = x - f;  // exact: f and x share the binade or f is an integer below x
    double r;
    if (frac > 0.5) {
        r = f + 1;
    } else if (frac < 0.5) {
        r = f;
    } else {
        // On a tie the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor is -3,
        // gives -2.
        r = std::fmod(f, 2.0) == 0 ? f : f + 1;
    }
    // Adding 1 to a floor of -1 yields +0, so the sign has to be restored from `x`.
    return r == 0 ? std::copysign(0.0, x) : r;
}

}  // namespace eng::text
