/*
 * Reads the input fields of one case as the C++ types an evaluator asks for. The free readers
 * accept a text only when the number or bool ends exactly where the text does. The scalar and list
 * getters first go through Field, which checks index and kind; Args walks the remaining fields
 * itself. A bad field records an error but the getter still returns, so an evaluator can read on
 * without testing each value, and whoever runs it must look at ok() afterwards.
 */
#include "tools/vectors/VectorInputs.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace vectors {

// strtod stops at the first character it cannot use, so the end pointer tells a whole number from
// a partial one: 1.5x stops at the x and is refused.
bool ReadDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

bool ReadFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Base 10 is fixed, so 010 is ten and 0x10 stops at the x and is refused.
bool ReadInteger(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number. An overflowing text returns the nearest limit, which errno
    // alone gives away.
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

// Takes just these two lower-case words; 1 or True is refused and leaves `out` as it was.
bool ReadBool(const std::string& text, bool& out) {
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    return false;
}

// Later messages are dropped, so error() names the first problem met.
void VectorInputs::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
}

bool VectorInputs::Expect(size_t n) {
    if (fields_.size() == n) return true;
    Fail("expected " + std::to_string(n) + " inputs, found " + std::to_string(fields_.size()));
    return false;
}

// Returns a pointer into the caller's fields, or null once the error is recorded. Indexes count
// from 0 but messages from 1, so i = 0 is reported as input 1.
const VectorValue* VectorInputs::Field(size_t i, VectorValue::Kind kind, const char* what) {
    if (i >= fields_.size()) {
        Fail("input " + std::to_string(i + 1) + " (" + what + ") is missing");
        return nullptr;
    }
    if (fields_[i].kind != kind) {
        Fail("input " + std::to_string(i + 1) + " is not a " + what);
        return nullptr;
    }
    return &fields_[i];
}

double VectorInputs::Double(size_t i) {
    // Stays 0 when the field is missing or of another kind, since the reader is then not called.
    double v = 0;
    const VectorValue* f = Field(i, VectorValue::Kind::Scalar, "double");
    if (f && !ReadDouble(f->text, v)) Fail("input " + std::to_string(i + 1) + " is not a double");
    return v;
}

float VectorInputs::Float(size_t i) {
    float v = 0;
    const VectorValue* f = Field(i, VectorValue::Kind::Scalar, "float");
    if (f && !ReadFloat(f->text, v)) Fail("input " + std::to_string(i + 1) + " is not a float");
    return v;
}

long long VectorInputs::Long(size_t i) {
    long long v = 0;
    const VectorValue* f = Field(i, VectorValue::Kind::Scalar, "integer");
    if (f && !ReadInteger(f->text, v)) {
        Fail("input " + std::to_string(i + 1) + " is not an integer");
    }
    return v;
}

int VectorInputs::Int(size_t i) {
    const long long v = Long(i);
    // A missing field arrives as 0 and passes. A value such as 3000000000 fits a long long but not
    // an int, and gives an error and 0 instead of a cut-off number.
    if (v < INT32_MIN || v > INT32_MAX) {
        Fail("input " + std::to_string(i + 1) + " does not fit an int");
        return 0;
    }
    return static_cast<int>(v);
}

bool VectorInputs::Bool(size_t i) {
    bool v = false;
    const VectorValue* f = Field(i, VectorValue::Kind::Scalar, "bool");
    if (f && !ReadBool(f->text, v)) Fail("input " + std::to_string(i + 1) + " is not a bool");
    return v;
}

const std::string& VectorInputs::Str(size_t i) {
    // Static, because the function returns a reference that has to outlive the call even when
    // there is no field.
    static const std::string empty;
    const VectorValue* f = Field(i, VectorValue::Kind::String, "string");
    return f ? f->text : empty;
}

std::vector<int> VectorInputs::IntList(size_t i) {
    std::vector<int> out;
    const VectorValue* f = Field(i, VectorValue::Kind::List, "list");
    if (!f) return out;
    for (const std::string& item : f->items) {
        long long v = 0;
        // The range is looked at only after a successful read. One bad element drops the whole
        // list, so no shortened list is returned.
        if (!ReadInteger(item, v) || v < INT32_MIN || v > INT32_MAX) {
            Fail("list element " + item + " is not an int");
            return {};
        }
        out.push_back(static_cast<int>(v));
    }
    return out;
}

std::vector<float> VectorInputs::FloatList(size_t i) {
    std::vector<float> out;
    const VectorValue* f = Field(i, VectorValue::Kind::List, "list");
    if (!f) return out;
    for (const std::string& item : f->items) {
        float v = 0;
        // Each element is read straight as a float, under the same all-or-nothing rule as IntList.
        if (!ReadFloat(item, v)) {
            Fail("list element " + item + " is not a float");
            return {};
        }
        out.push_back(v);
    }
    return out;
}

std::vector<double> VectorInputs::DoubleList(size_t i) {
    std::vector<double> out;
    const VectorValue* f = Field(i, VectorValue::Kind::List, "list");
    if (!f) return out;
    for (const std::string& item : f->items) {
        double v = 0;
        if (!ReadDouble(item, v)) {
            Fail("list element " + item + " is not a double");
            return {};
        }
        out.push_back(v);
    }
    return out;
}

// Keeps the order of the fields, and gives an empty list without an error when `from` is at or
// past the end.
std::vector<eng::text::FormatArg> VectorInputs::Args(size_t from) {
    std::vector<eng::text::FormatArg> out;
    for (size_t i = from; i < fields_.size(); ++i) {
        const VectorValue& f = fields_[i];
        if (f.kind != VectorValue::Kind::Typed) {
            Fail("input " + std::to_string(i + 1) + " is not a typed argument");
            return {};
        }
        bool good = true;
        if (f.type == "string") {
            out.emplace_back(std::string_view(f.text));
        } else if (f.type == "int" || f.type == "long") {
            long long v = 0;
            good = ReadInteger(f.text, v);
            if (f.type == "int") {
                good = good && v >= INT32_MIN && v <= INT32_MAX;
                // Added even when v is out of range; the test of `good` below then discards the
                // whole list, so the cut value is not used.
                out.emplace_back(static_cast<int>(v));
            } else {
                out.emplace_back(v);
            }
        } else if (f.type == "float") {
            float v = 0;
            good = ReadFloat(f.text, v);
            out.emplace_back(v);
        } else if (f.type == "double") {
            double v = 0;
            good = ReadDouble(f.text, v);
            out.emplace_back(v);
        } else if (f.type == "bool") {
            bool v = false;
            good = ReadBool(f.text, v);
            out.emplace_back(v);
        } else {
            // ParseVectorValue lets no other type through, so this catches fields that were built
            // some other way.
            good = false;
        }
        if (!good) {
            Fail("input " + std::to_string(i + 1) + " is not a valid " + f.type + " argument");
            return {};
        }
    }
    return out;
}

}  // namespace vectors
