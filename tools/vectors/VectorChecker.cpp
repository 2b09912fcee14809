/*
 * Checks a text of reference cases line by line and counts the passed, failed and skipped ones.
 * CheckText parses a line, finds its evaluator, runs it and hands the result to Matches, which
 * picks the comparison by the result's kind and leaves single values to ScalarMatches. On a
 * mismatch DescribeResult writes the actual value so that it can be set beside the expected one in
 * the report.
 */
#include "tools/vectors/VectorChecker.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace vectors {
namespace {

bool SameDouble(double a, double b) {
    // NaN has many bit patterns, so it is settled before the bytes are compared.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Shortest text that reads back to the same value.
std::string ExactText(double v) {
    char buf[40];
    // Seventeen significant digits are enough to restore a double, so the last round always fits.
    // 0.1 stops at one digit, while a third needs sixteen. NaN stops at once because SameDouble
    // accepts any NaN.
    for (int p = 1; p <= 17; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, v);
        if (SameDouble(std::strtod(buf, nullptr), v)) break;
    }
    return buf;
}

std::string ExactText(float v) {
    char buf[40];
    // A float needs at most nine digits. Reading back with strtof keeps the text short: 0.1f gives
    // "0.1", not the long expansion of its value as a double.
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
        if (SameFloat(std::strtof(buf, nullptr), v)) break;
    }
    return buf;
}

// Wraps the text in a string value so that actual and expected strings are escaped by the same
// code.
std::string EscapedString(const std::string& s) {
    VectorValue v;
    v.kind = VectorValue::Kind::String;
    v.text = s;
    return DescribeValue(v);
}

// The result's kind decides how the expected text is read, and text that the reader rejects counts
// as a mismatch. Strings, lists and FAIL are handled in Matches and do not match here.
bool ScalarMatches(const VectorResult& r, const std::string& text) {
    switch (r.kind) {
        case VectorResult::Kind::Double: {
            double e = 0;
            return ReadDouble(text, e) && SameDouble(r.d, e);
        }
        case VectorResult::Kind::Float: {
            float e = 0;
            return ReadFloat(text, e) && SameFloat(r.f, e);
        }
        case VectorResult::Kind::Int: {
            long long e = 0;
            return ReadInteger(text, e) && r.i == e;
        }
        case VectorResult::Kind::Bool: {
            bool e = false;
            return ReadBool(text, e) && r.b == e;
        }
        default:
            return false;
    }
}

}  // namespace

std::string DescribeResult(const VectorResult& r) {
    switch (r.kind) {
        case VectorResult::Kind::Fail:
            return "FAIL";
        case VectorResult::Kind::Double:
            return ExactText(r.d);
        case VectorResult::Kind::Float:
            return ExactText(r.f);
        case VectorResult::Kind::Int:
            return std::to_string(r.i);
        case VectorResult::Kind::Bool:
            return r.b ? "true" : "false";
        case VectorResult::Kind::String:
            return EscapedString(r.s);
        case VectorResult::Kind::IntList: {
            std::string s = "[";
            for (size_t i = 0; i < r.ints.size(); ++i) {
                if (i) s += ',';
                s += std::to_string(r.ints[i]);
            }
            return s + "]";
        }
        case VectorResult::Kind::FloatList: {
            std::string s = "[";
            for (size_t i = 0; i < r.floats.size(); ++i) {
                if (i) s += ',';
                s += ExactText(r.floats[i]);
            }
            return s + "]";
        }
    }
    return "?";
}

// On a match got is left as it was.
bool Matches(const VectorResult& r, const VectorValue& e, std::string& got) {
    bool ok = false;
    using K = VectorValue::Kind;
    // Tested first, so a FAIL on one side alone is a mismatch before any value is compared.
    if (r.kind == VectorResult::Kind::Fail || e.kind == K::Fail) {
        ok = r.kind == VectorResult::Kind::Fail && e.kind == K::Fail;
    } else if (r.kind == VectorResult::Kind::String) {
        ok = e.kind == K::String && e.text == r.s;
    } else if (r.kind == VectorResult::Kind::IntList || r.kind == VectorResult::Kind::FloatList) {
        const bool ints = r.kind == VectorResult::Kind::IntList;
        const size_t n = ints ? r.ints.size() : r.floats.size();
        // The lengths must agree before the loop starts, which keeps e.items[i] in range. An empty
        // list matches an empty list.
        ok = e.kind == K::List && e.items.size() == n;
        for (size_t i = 0; ok && i < n; ++i) {
            ok = ScalarMatches(
                ints ? VectorResult::Int(r.ints[i]) : VectorResult::Float(r.floats[i]), e.items[i]);
        }
    } else {
        ok = e.kind == K::Scalar && ScalarMatches(r, e.text);
    }
    if (!ok) got = DescribeResult(r);
    return ok;
}

CheckSummary CheckText(const std::string& text, const VectorRegistry& reg, std::ostream& report) {
    CheckSummary sum;
    size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline ends at the end of the text; start then becomes size + 1
        // and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so reported numbers match the file.
        ++lineNo;
        // Accepts files with Windows line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        VectorLine c;
        std::string error;
        if (!ParseVectorLine(line, lineNo, c, error)) {
            ++sum.failed;
            report << "line " << lineNo << ": cannot read the case (" << error << "): " << line
                   << "\n";
            continue;
        }
        const Evaluator* fn = reg.Find(c.name);
        if (!fn) {
            // A function listed as pending counts as skipped and is not reported; any other
            // unknown name is a failure.
            if (reg.IsPending(c.name)) {
                ++sum.skipped;
            } else {
                ++sum.failed;
                report << "line " << lineNo << ": unknown function " << c.name << "\n";
            }
            continue;
        }
        VectorInputs in(c.inputs);
        // The evaluator runs before in.ok() is asked, because wrong counts or types only come to
        // light while it reads its inputs. If they do, the result is dropped and the case fails as
        // bad input.
        const VectorResult r = (*fn)(in);
        std::string inputs;
        for (const VectorValue& v : c.inputs) {
            inputs += ' ';
            inputs += DescribeValue(v);
        }
        if (!in.ok()) {
            ++sum.failed;
            report << "line " << lineNo << ": " << c.name << inputs << ": bad input: " << in.error()
                   << "\n";
            continue;
        }
        std::string got;
        if (Matches(r, c.expected, got)) {
            ++sum.passed;
        } else {
            ++sum.failed;
            report << "line " << lineNo << ": " << c.name << inputs << ": expected "
                   << DescribeValue(c.expected) << ", got " << got << "\n";
        }
    }
    return sum;
}

}  // namespace vectors
