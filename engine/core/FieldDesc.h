#pragma once
// Describes one serialised field of a component class: its name, its kind and type-erased
// access to its storage. Template loading writes fields through these descriptors and
// Scene::Instantiate copies them (re-pointing references into the copied hierarchy).
// Descriptors are made by TypeBuilder<T>::Field; nothing else needs to build them.
// Reference fields may be raw pointers or Ref<T>; only Ref<T> reads null once its target is
// destroyed, so use it for anything that can outlive what it points at.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Object;
class Component;
class GameObject;
class TypeInfo;
template <class T>
class Ref;

enum class FieldKind : uint8_t {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,    // written as Euler angles in degrees
    Color,         // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1
    Enum,          // by name (from the descriptor's table) or by number
    ObjectRef,     // GameObject* or Ref<GameObject>
    ComponentRef,  // T* or Ref<T>, T a component type
};

// One name of an enumeration, for fields written by name.
struct EnumEntry {
    const char* name;
    int value;
};

struct FieldDesc {
    const char* name = "";
    FieldKind kind = FieldKind::Int;
    bool isList = false;                // std::vector of the kind
    const TypeInfo* refType = nullptr;  // the referenced component type (ComponentRef)
    std::span<const EnumEntry> enumNames;

    // Address of the field inside `owner` (which must be of the declaring class).
    void* Address(Component* owner) const { return address(owner, member); }
    const void* Address(const Component* owner) const {
        return address(const_cast<Component*>(owner), member);
    }

    // Whole-field copy (the value, or the whole list).
    void (*assign)(void* dst, const void* src) = nullptr;
    // Lists only: element count, resize, element address.
    size_t (*listSize)(const void* field) = nullptr;
    void (*listResize)(void* field, size_t n) = nullptr;
    void* (*listAt)(void* field, size_t i) = nullptr;
    // References only: the object an element points at (null when none or destroyed), and
    // pointing an element at `target` (already checked to be of the right type, or null).
    Object* (*getRef)(const void* element) = nullptr;
    void (*setRef)(void* element, Object* target) = nullptr;
    // Enums only: the element's value as a number.
    int64_t (*getEnum)(const void* element) = nullptr;
    void (*setEnum)(void* element, int64_t value) = nullptr;

    void* (*address)(Component* owner, const unsigned char* member) = nullptr;
    alignas(8) unsigned char member[16] = {};
};

namespace detail {

template <class E>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};

// The element type of a list field, or the field type itself.
template <class F>
struct ElementOf {
    using type = F;
};
template <class E, class A>
struct ElementOf<std::vector<E, A>> {
    using type = E;
};

template <class E>
struct IsRef : std::false_type {};
template <class E>
struct IsRef<Ref<E>> : std::true_type {
    using Target = E;
};

template <class E>
constexpr FieldKind ScalarKind() {
    if constexpr (std::is_same_v<E, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_same_v<E, int>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<E, int64_t>)
        return FieldKind::Int64;
    else if constexpr (std::is_same_v<E, float>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<E, double>)
        return FieldKind::Double;
    else if constexpr (std::is_same_v<E, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<E, Vector2>)
        return FieldKind::Vector2;
    else if constexpr (std::is_same_v<E, Vector3>)
        return FieldKind::Vector3;
    else if constexpr (std::is_same_v<E, Vector4>)
        return FieldKind::Vector4;
    else if constexpr (std::is_same_v<E, Quaternion>)
        return FieldKind::Quaternion;
    else if constexpr (std::is_same_v<E, Color>)
        return FieldKind::Color;
    else if constexpr (std::is_enum_v<E>)
        return FieldKind::Enum;
    else if constexpr (std::is_pointer_v<E>) {
        using P = std::remove_cv_t<std::remove_pointer_t<E>>;
        if constexpr (std::is_same_v<P, GameObject>)
            return FieldKind::ObjectRef;
        else {
            static_assert(std::is_base_of_v<Component, P>,
                          "pointer fields must point at components");
            return FieldKind::ComponentRef;
        }
    } else if constexpr (IsRef<E>::value) {
        static_assert(std::is_base_of_v<Object, typename IsRef<E>::Target>);
        using P = typename IsRef<E>::Target;
        if constexpr (std::is_same_v<P, GameObject>)
            return FieldKind::ObjectRef;
        else
            return FieldKind::ComponentRef;
    } else {
        static_assert(sizeof(E) == 0, "unsupported field type");
        return FieldKind::Int;
    }
}

template <class T, class F>
void* FieldAddress(Component* owner, const unsigned char* member) {
    F T::*m;
    std::memcpy(&m, member, sizeof m);
    return &(static_cast<T*>(owner)->*m);
}

}  // namespace detail

// Builds the descriptor of field `m` of class T; the reference and enum accessors are
// instantiated only for those kinds. Defined in Ref.h's companion so that Ref is complete.
template <class T, class F>
FieldDesc MakeFieldDesc(const char* name, F T::*m, std::span<const EnumEntry> names);

}  // namespace eng
