/*
 * Answers for transform and name through the owning object, which must be set before either call.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace eng {

Transform* Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::OnCopied(const Component&, const CloneMap&) {}

}  // namespace eng
