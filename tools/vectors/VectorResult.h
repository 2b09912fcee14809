#pragma once
// What an evaluator produced for one case: FAIL (the text did not parse) or a typed value.
// The type decides how the expected field is read and compared (see VectorChecker).
#include <string>
#include <vector>

namespace vectors {

struct VectorResult {
    enum class Kind { Fail, Double, Float, Int, Bool, String, IntList, FloatList };
    Kind kind = Kind::Fail;
    double d = 0;
    float f = 0;
    long long i = 0;
    bool b = false;
    std::string s;
    std::vector<long long> ints;
    std::vector<float> floats;

    static VectorResult Failed() { return {}; }
    static VectorResult Double(double v) {
        VectorResult r;
        r.kind = Kind::Double;
        r.d = v;
        return r;
    }
    static VectorResult Float(float v) {
        VectorResult r;
        r.kind = Kind::Float;
        r.f = v;
        return r;
    }
    static VectorResult Int(long long v) {
        VectorResult r;
        r.kind = Kind::Int;
        r.i = v;
        return r;
    }
    static VectorResult Bool(bool v) {
        VectorResult r;
        r.kind = Kind::Bool;
        r.b = v;
        return r;
    }
    static VectorResult String(std::string v) {
        VectorResult r;
        r.kind = Kind::String;
        r.s = std::move(v);
        return r;
    }
    static VectorResult FloatList(std::vector<float> v) {
        VectorResult r;
        r.kind = Kind::FloatList;
        r.floats = std::move(v);
        return r;
    }
    template <class T>
    static VectorResult IntList(const std::vector<T>& v) {
        VectorResult r;
        r.kind = Kind::IntList;
        r.ints.assign(v.begin(), v.end());
        return r;
    }
    // A parser's outcome: the value when `ok`, else FAIL.
    template <class T>
    static VectorResult Parsed(bool ok, T v) {
        if (!ok) return Failed();
        if constexpr (std::is_same_v<T, bool>) {
            return Bool(v);
        } else if constexpr (std::is_same_v<T, float>) {
            return Float(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            return Double(v);
        } else {
            return Int(v);
        }
    }
};

}  // namespace vectors
