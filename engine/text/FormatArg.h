#pragma once
// One typed argument of a composite format ("{0}"): an integer, a float, a double, a text
// or a bool. It does not own text: a string argument must outlive the format call. Values
// print as the runtime prints them: floats with 7 and doubles with 15 significant digits,
// bools as "True"/"False".
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::text {

class FormatArg {
public:
    enum class Kind : uint8_t { Int, Float, Double, String, Bool };

    FormatArg(int v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
    // Unsigned 64-bit values above the signed range print as that range's maximum.
    FormatArg(unsigned long v) : kind_(Kind::Int), i_(Saturate(v)) {}
    FormatArg(unsigned long long v) : kind_(Kind::Int), i_(Saturate(v)) {}
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
    FormatArg(std::string_view v) : kind_(Kind::String), s_(v) {}
    FormatArg(const char* v)
        : kind_(Kind::String), s_(v ? std::string_view(v) : std::string_view()) {}
    FormatArg(const std::string& v) : kind_(Kind::String), s_(v) {}

    Kind kind() const { return kind_; }
    long long AsInt() const { return i_; }
    float AsFloat() const { return f_; }
    double AsDouble() const { return d_; }
    bool AsBool() const { return b_; }
    std::string_view AsString() const { return s_; }

    // Appends the value written with `format`, the text after ':' in "{0:format}" (empty:
    // the default form). Numbers take a custom pattern ("#0.0") or a standard format: F/N/P
    // with optional decimals (default 2), G with optional significant digits, and for
    // integers D with a minimum digit count and X/x for hexadecimal. Texts and bools ignore
    // the format. For an unknown standard format (one letter and up to two digits, such as
    // "Q2") it appends the default form and returns false.
    bool AppendTo(std::string& out, std::string_view format) const;

private:
    static long long Saturate(unsigned long long v) {
        return v > 9223372036854775807ull ? 9223372036854775807ll : static_cast<long long>(v);
    }

    Kind kind_;
    union {
        long long i_;
        float f_;
        double d_;
        bool b_;
    };
    std::string_view s_;
};

}  // namespace eng::text
