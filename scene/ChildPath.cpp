/*
 * The object lookup is built on the transform lookup, so a missing child is logged once whichever
 * is called, and passing a null result on as the next parent gives null again without a second
 * warning.
 */
#include "scene/ChildPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

eng::Transform* FindChildLogged(eng::Transform* parent, std::string_view path,
                                std::string_view owner) {
    if (!parent) return nullptr;
    eng::Transform* child = parent->Find(path);
    if (!child)
        eng::Log::Warningf("{}: no child {} under {}", owner, path, parent->gameObject()->name());
    return child;
}

eng::GameObject* FindChildObjectLogged(eng::Transform* parent, std::string_view path,
                                       std::string_view owner) {
    eng::Transform* child = FindChildLogged(parent, path, owner);
    return child ? child->gameObject() : nullptr;
}
