/*
 * Turns one tab-separated case line into a name, inputs and an expected value, and writes a value
 * back in the same notation for reports. ParseVectorLine cuts the line at its tabs and gives each
 * field after the name to ParseVectorValue, which picks the kind from the first character, the
 * word FAIL or a colon and leaves quoted text to DecodeQuoted. Failure travels up as false plus a
 * message, to which the line parser adds the field number. Nothing is kept between calls: outputs
 * are reset on entry, so after a failure they hold what was read up to that point.
 */
#include "tools/vectors/VectorFile.h"

namespace vectors {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works on bytes, not characters, so the result is plain ASCII that DecodeQuoted turns back into
// the same bytes: a UTF-8 é comes out as \xC3\xA9.
std::string EscapeForReport(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside `hex`
        // below.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c >= 0x7F) {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace

bool DecodeQuoted(std::string_view field, std::string& out, std::string& error) {
    out.clear();
    // The size test matters for a lone quote, which is both front and back of its field.
    if (field.size() < 2 || field.front() != '"' || field.back() != '"') {
        error = "string without its quotes";
        return false;
    }
    std::string_view body = field.substr(1, field.size() - 2);
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // Only a bare quote gets here, because an escaped one is consumed together with its
        // backslash further down.
        if (c == '"') {
            error = "unescaped quote inside a string";
            return false;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 >= body.size()) {
            error = "string ends in a backslash";
            return false;
        }
        const char e = body[++i];
        switch (e) {
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // A digit beyond the end counts as -1, like a character that is no hex digit. For
                // \x41 the digits are 4 and 1, giving 4 * 16 + 1 = 65, the letter A.
                const int hi = i + 1 < body.size() ? HexDigit(body[i + 1]) : -1;
                const int lo = i + 2 < body.size() ? HexDigit(body[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    error = "\\x needs two hex digits";
                    return false;
                }
                out += static_cast<char>(hi * 16 + lo);
                // Steps over both digits; the loop's own ++i then leaves the second one.
                i += 2;
                break;
            }
            default:
                error = std::string("unknown escape \\") + e;
                return false;
        }
    }
    return true;
}

bool ParseVectorValue(std::string_view field, VectorValue& out, std::string& error) {
    out = VectorValue{};
    if (field.empty()) {
        error = "empty field";
        return false;
    }
    // Tested before the colon search, so a quoted text such as "a:b" stays a string and is not
    // split into type and value.
    if (field.front() == '"') {
        out.kind = VectorValue::Kind::String;
        return DecodeQuoted(field, out.text, error);
    }
    if (field.front() == '[') {
        // A lone [ fails here too, which keeps `size() - 2` below from wrapping around.
        if (field.back() != ']') {
            error = "list without its closing bracket";
            return false;
        }
        out.kind = VectorValue::Kind::List;
        std::string_view body = field.substr(1, field.size() - 2);
        // The body of [] is empty, so the loop is skipped and the result is a valid list without
        // items.
        while (!body.empty()) {
            const size_t comma = body.find(',');
            std::string_view item = body.substr(0, comma);
            if (item.empty()) {
                error = "empty list element";
                return false;
            }
            out.items.emplace_back(item);
            if (comma == std::string_view::npos) break;
            body.remove_prefix(comma + 1);
            // For [1,] nothing is left after the comma. Without this test the loop would simply
            // end and accept the list.
            if (body.empty()) {
                error = "list ends in a comma";
                return false;
            }
        }
        return true;
    }
    if (field == "FAIL") {
        out.kind = VectorValue::Kind::Fail;
        return true;
    }
    // The first colon splits the field, so a string value may hold more of them. A bare scalar
    // cannot contain one: 12:30 is refused as the unknown type 12.
    const size_t colon = field.find(':');
    if (colon != std::string_view::npos) {
        out.kind = VectorValue::Kind::Typed;
        out.type = std::string(field.substr(0, colon));
        std::string_view value = field.substr(colon + 1);
        if (out.type == "string") return DecodeQuoted(value, out.text, error);
        if (out.type != "int" && out.type != "long" && out.type != "float" &&
            out.type != "double" && out.type != "bool") {
            error = "unknown argument type " + out.type;
            return false;
        }
        if (value.empty()) {
            error = "typed argument without a value";
            return false;
        }
        // Only checked for being non-empty; VectorInputs::Args finds out whether it really is a
        // number or bool.
        out.text = std::string(value);
        return true;
    }
    out.kind = VectorValue::Kind::Scalar;
    out.text = std::string(field);
    return true;
}

bool ParseVectorLine(std::string_view line, int lineNo, VectorLine& out, std::string& error) {
    out = VectorLine{};
    out.lineNo = lineNo;
    out.raw = std::string(line);
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        // Without a further tab the length is npos, which takes the rest of the line. Two tabs in
        // a row yield an empty field, which ParseVectorValue refuses.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() < 2 || fields[0].empty()) {
        error = "a case needs a name and an expected value";
        return false;
    }
    out.name = std::string(fields[0]);
    for (size_t i = 1; i < fields.size(); ++i) {
        VectorValue v;
        if (!ParseVectorValue(fields[i], v, error)) {
            // The name is field 0, so the first input is reported as field 1.
            error = "field " + std::to_string(i) + ": " + error;
            return false;
        }
        // With only two fields the second is the expected value and the case has no inputs.
        if (i + 1 == fields.size()) {
            out.expected = std::move(v);
        } else {
            out.inputs.push_back(std::move(v));
        }
    }
    return true;
}

std::string DescribeValue(const VectorValue& v) {
    switch (v.kind) {
        case VectorValue::Kind::Fail:
            return "FAIL";
        case VectorValue::Kind::String:
            return EscapeForReport(v.text);
        case VectorValue::Kind::Typed:
            return v.type + ":" + (v.type == "string" ? EscapeForReport(v.text) : v.text);
        case VectorValue::Kind::List: {
            std::string s = "[";
            for (size_t i = 0; i < v.items.size(); ++i) {
                if (i) s += ',';
                s += v.items[i];
            }
            return s + "]";
        }
        case VectorValue::Kind::Scalar:
            break;
    }
    return v.text;
}

}  // namespace vectors
