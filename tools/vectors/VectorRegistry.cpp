/*
 * Keeps a name either with its evaluator or as pending, not both, whichever registration comes
 * first.
 */
#include "tools/vectors/VectorRegistry.h"

namespace vectors {

void VectorRegistry::Add(const std::string& name, Evaluator fn) {
    pending_.erase(name);
    evaluators_[name] = std::move(fn);
}

void VectorRegistry::AddPending(const std::string& name) {
    if (evaluators_.count(name) == 0) pending_.insert(name);
}

// Map entries do not move, so the pointer survives later additions.
const Evaluator* VectorRegistry::Find(const std::string& name) const {
    auto it = evaluators_.find(name);
    return it == evaluators_.end() ? nullptr : &it->second;
}

bool VectorRegistry::IsPending(const std::string& name) const {
    return pending_.count(name) > 0;
}

}  // namespace vectors
