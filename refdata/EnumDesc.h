#pragma once
// What the table readers know about an enumeration read from a cell: its name (for the error
// texts) and its values with their names. An enumeration becomes readable by declaring,
// next to it, a description function found by argument-dependent lookup:
//     const EnumDesc& DescribeEnum(UpgradeType);
// (see UpgradeType.h). Names are matched ignoring letter case; a cell may also hold the
// decimal number of a declared value.
#include <concepts>
#include <span>
#include <string_view>
#include <type_traits>

struct EnumDescEntry {
    std::string_view name;
    int value;
};

struct EnumDesc {
    std::string_view typeName;
    std::span<const EnumDescEntry> entries;

    // The value named `text` (letter case ignored) or with the decimal number `text`
    // (surrounding blanks allowed); false when `text` names no declared value.
    bool Parse(std::string_view text, int& out) const;
    // The declared name of `value`, or an empty view.
    std::string_view NameOf(int value) const;
};

template <class E>
concept TableEnum = std::is_enum_v<E> && requires(E e) {
    { DescribeEnum(e) } -> std::same_as<const EnumDesc&>;
};
