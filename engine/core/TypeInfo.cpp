/*
 * Builds each type's table of ancestors, the root at index 0 and the type itself at its own depth,
 * and searches it for fields from the derived end, so a repeated name finds the most derived
 * field.
 */
#include "engine/core/TypeInfo.h"

#include <cassert>
#include <cstring>

namespace eng {

TypeInfo::TypeInfo(const char* name) : name_(name), base_(nullptr) {
    Chain(nullptr);
}

void TypeInfo::Chain(const TypeInfo* base) {
    if (base) {
        assert(base->depth_ + 1 < kMaxDepth && "type hierarchy deeper than TypeInfo::kMaxDepth");
        depth_ = base->depth_ + 1;
        for (int d = 0; d < depth_; ++d) chain_[d] = base->chain_[d];
    } else {
        depth_ = 0;
    }
    chain_[depth_] = this;
}

const FieldDesc* TypeInfo::FindField(std::string_view name) const {
    for (int d = depth_; d >= 0; --d)
        for (const FieldDesc& f : chain_[d]->fields_)
            if (name == f.name) return &f;
    return nullptr;
}

}  // namespace eng
