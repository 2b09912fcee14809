#pragma once
// Typed access to the input fields of one case, for evaluators. A field that does not have
// the requested type (or is missing) records an error and yields 0 / false / empty; the
// checker then reports the case as failed with that error, so a wrong case line or a wrong
// evaluator never passes silently. Numbers are read exactly: doubles with strtod, floats
// with strtof (so "0.1" as a float is the float nearest 0.1, not a narrowed double).
#include <string>
#include <vector>

#include "engine/text/FormatArg.h"
#include "tools/vectors/VectorFile.h"

namespace vectors {

class VectorInputs {
public:
    explicit VectorInputs(const std::vector<VectorValue>& fields) : fields_(fields) {}

    size_t size() const { return fields_.size(); }
    // Fails the case unless there are exactly `n` inputs.
    bool Expect(size_t n);

    double Double(size_t i);
    float Float(size_t i);
    int Int(size_t i);
    long long Long(size_t i);
    bool Bool(size_t i);
    const std::string& Str(size_t i);
    std::vector<int> IntList(size_t i);
    std::vector<float> FloatList(size_t i);
    std::vector<double> DoubleList(size_t i);
    // The typed composite-format arguments from field `from` on. String arguments point into
    // the fields, which outlive the evaluation.
    std::vector<eng::text::FormatArg> Args(size_t from);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    const VectorValue* Field(size_t i, VectorValue::Kind kind, const char* what);
    void Fail(std::string message);

    const std::vector<VectorValue>& fields_;
    std::string error_;
};

// Exact readers of number texts in the file's notation; false when the text is not one
// complete number. Shared with the checker, which reads expected values the same way.
bool ReadDouble(const std::string& text, double& out);
bool ReadFloat(const std::string& text, float& out);
bool ReadInteger(const std::string& text, long long& out);
bool ReadBool(const std::string& text, bool& out);

}  // namespace vectors
