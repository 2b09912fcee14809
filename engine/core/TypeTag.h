#pragma once
// A unique address per C++ type, for cheap exact-type checks where ENG_OBJECT does not apply
// (enumerations and plain classes inside eng::Value). Inline function statics are merged
// across translation units, so every use of TypeTagOf<T>() sees the same tag.
namespace eng {

using TypeTag = const void*;

template <class T>
TypeTag TypeTagOf() {
    static const char tag = 0;
    return &tag;
}

}  // namespace eng
