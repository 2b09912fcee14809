#pragma once
// Runs reference cases through a registry and compares each result with the expected field:
//   double / float   the expected text read with strtod / strtof, compared bit for bit
//                    (so -0 differs from 0), except that NaN equals NaN
//   int / bool       exact; bool expected as true / false
//   string           byte for byte
//   lists            element by element with the rule of the element type, same length
//   FAIL             matches only a FAIL result, and a FAIL result matches only FAIL
// Every failure is printed with its line number, inputs, expected and actual value.
#include <iosfwd>
#include <string>

#include "tools/vectors/VectorFile.h"
#include "tools/vectors/VectorRegistry.h"

namespace vectors {

struct CheckSummary {
    int passed = 0;
    int failed = 0;
    int skipped = 0;
};

// Compares one result with the expected field; on a mismatch fills `got` with the result in
// the file's notation.
bool Matches(const VectorResult& result, const VectorValue& expected, std::string& got);

// The result in the file's notation ("FAIL", "1.5", "\"x\"", "[1,2]").
std::string DescribeResult(const VectorResult& result);

// Checks every non-empty line of `text`; failures go to `report`.
CheckSummary CheckText(const std::string& text, const VectorRegistry& reg, std::ostream& report);

}  // namespace vectors
