/*
 * Builds the type-erased description through which a field can be copied, resized or re-pointed
 * without knowing its C++ type. MakeFieldDesc runs with the real types T and F and stores
 * functions instantiated for them. Those functions take untyped pointers, so each must be given
 * the address of a field or element of the type it was made for.
 */
#pragma once
// Definition of MakeFieldDesc (declared in FieldDesc.h), kept apart because it needs Ref and
// the object casts. Included by Component.h, so every Reflect function sees it.
#include "engine/core/FieldDesc.h"
#include "engine/core/Ref.h"

namespace eng::detail {

GameObject* ObjectAsGameObject(Object* o);  // null when `o` is not a GameObject
Component* ObjectAsComponent(Object* o);    // null when `o` is not a Component
const TypeInfo& GameObjectType();

// Reads a raw pointer or a Ref element as a plain Object pointer; const is cast away so that both
// forms share one signature.
template <class E>
Object* GetRefElement(const void* element) {
    if constexpr (std::is_pointer_v<E>) {
        auto* p = *static_cast<const E*>(element);
        return p ? const_cast<Object*>(static_cast<const Object*>(p)) : nullptr;
    } else {
        auto* p = static_cast<const E*>(element)->Get();
        return p ? static_cast<Object*>(p) : nullptr;
    }
}

// Names the type a reference element points to; the specialization below handles raw pointers.
template <class E>
struct RefTarget {
    using type = typename IsRef<E>::Target;
};
template <class E>
struct RefTarget<E*> {
    using type = E;
};

// A null target, or one of the wrong kind, clears the reference. For components the final cast
// does not check the exact type, so the caller must pass one that matches refType.
template <class E>
void SetRefElement(void* element, Object* target) {
    using P = typename RefTarget<E>::type;
    P* typed = nullptr;
    if (target) {
        if constexpr (std::is_same_v<std::remove_cv_t<P>, GameObject>)
            typed = ObjectAsGameObject(target);
        else
            typed = static_cast<P*>(ObjectAsComponent(target));
    }
    *static_cast<E*>(element) = typed;
}

}  // namespace eng::detail

namespace eng {

template <class T, class F>
FieldDesc MakeFieldDesc(const char* name, F T::*m, std::span<const EnumEntry> names) {
    static_assert(sizeof(m) <= sizeof(FieldDesc::member), "member pointer too large");
    FieldDesc d;
    d.name = name;
    // The member pointer is kept as raw bytes, since its type depends on T and F; FieldAddress is
    // instantiated with the same pair.
    std::memcpy(d.member, &m, sizeof m);
    d.address = &detail::FieldAddress<T, F>;
    // Copies the whole field, so a list is replaced with all its elements.
    d.assign = [](void* dst, const void* src) {
        *static_cast<F*>(dst) = *static_cast<const F*>(src);
    };
    using E = typename detail::ElementOf<F>::type;
    if constexpr (detail::IsVector<F>::value) {
        d.isList = true;
        d.listSize = [](const void* f) { return static_cast<const F*>(f)->size(); };
        d.listResize = [](void* f, size_t n) { static_cast<F*>(f)->resize(n); };
        // The element address holds only until the list is next resized.
        d.listAt = [](void* f, size_t i) -> void* { return &(*static_cast<F*>(f))[i]; };
        // std::vector<bool> packs its bits and has no addressable elements, which listAt needs.
        static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for lists of flags");
    }
    // From here on E is the element type for lists and the field type otherwise, so the enum and
    // reference accessors take one element, not the list.
    d.kind = detail::ScalarKind<E>();
    if constexpr (std::is_enum_v<E>) {
        d.enumNames = names;
        d.getEnum = [](const void* e) -> int64_t {
            return static_cast<int64_t>(*static_cast<const E*>(e));
        };
        d.setEnum = [](void* e, int64_t v) { *static_cast<E*>(e) = static_cast<E>(v); };
    }
    if constexpr (std::is_pointer_v<E> || detail::IsRef<E>::value) {
        using P = typename detail::RefTarget<E>::type;
        if constexpr (std::is_same_v<std::remove_cv_t<P>, GameObject>)
            d.refType = &detail::GameObjectType();
        else
            d.refType = &P::StaticType();
        d.getRef = &detail::GetRefElement<E>;
        d.setRef = &detail::SetRefElement<E>;
    }
    return d;
}

}  // namespace eng
