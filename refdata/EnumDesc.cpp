#include "refdata/EnumDesc.h"

#include <cstdint>

#include "engine/text/NumberParse.h"

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

bool EnumDesc::Parse(std::string_view text, int& out) const {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    for (const EnumDescEntry& e : entries) {
        if (EqualsIgnoringCase(e.name, text)) {
            out = e.value;
            return true;
        }
    }
    // A number is accepted only when it is one of the declared values: an undeclared number
    // would put a value into the game that no switch over the enumeration handles.
    int32_t number = 0;
    if (eng::text::ParseInt32(text, number)) {
        for (const EnumDescEntry& e : entries) {
            if (e.value == number) {
                out = number;
                return true;
            }
        }
    }
    out = 0;
    return false;
}

std::string_view EnumDesc::NameOf(int value) const {
    for (const EnumDescEntry& e : entries) {
        if (e.value == value) return e.name;
    }
    return {};
}
