#pragma once
// Reader of the reference-case files: one case per line, tab-separated fields
// `name<TAB>input...<TAB>expected`. A field is a bare scalar (number, bool, `FAIL`), a
// quoted string with the escapes \\ \" \t \n \r and \xHH (one byte each), a list
// `[a,b,...]`, or a typed composite-format argument `type:value` (`int:5`, `string:"x"`).
// Strings are decoded to their bytes; scalars stay as written so that each evaluator reads
// them with the precision it needs.
#include <string>
#include <string_view>
#include <vector>

namespace vectors {

struct VectorValue {
    enum class Kind { Scalar, String, List, Typed, Fail };
    Kind kind = Kind::Scalar;
    std::string text;                // scalar as written; decoded string; typed value
    std::string type;                // typed argument: "int", "long", "float", ...
    std::vector<std::string> items;  // list elements as written
};

struct VectorLine {
    int lineNo = 0;
    std::string raw;
    std::string name;
    std::vector<VectorValue> inputs;
    VectorValue expected;
};

// Decodes a quoted string (with its quotes). Returns false and sets `error` on a missing
// quote, an unknown escape or a bad \x sequence.
bool DecodeQuoted(std::string_view field, std::string& out, std::string& error);

// Parses one field. Returns false and sets `error` when it is malformed.
bool ParseVectorValue(std::string_view field, VectorValue& out, std::string& error);

// Parses one non-empty line: a name, then at least one field (the last is the expected one).
bool ParseVectorLine(std::string_view line, int lineNo, VectorLine& out, std::string& error);

// Writes a value back in the file's notation (for failure reports).
std::string DescribeValue(const VectorValue& v);

}  // namespace vectors
