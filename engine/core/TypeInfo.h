#pragma once
// Run-time type identity for engine objects without the compiler's RTTI: every object class
// declares itself with ENG_OBJECT(Class, Base), which gives it a TypeInfo holding its name,
// its chain of base types (so "is a" is one array read), a factory when the class can be
// created by name, and the serialised fields it declares in an optional
//     static void Reflect(eng::TypeBuilder<Class>& t);
// The field list drives template loading and the copy made by Scene::Instantiate.
// Reflect must be public (a private one is not seen and the class gets no fields).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/FieldDesc.h"

namespace eng {

class Component;
class TypeInfo;
template <class T>
class TypeBuilder;

class TypeInfo {
public:
    static constexpr int kMaxDepth = 12;

    // The root type (eng::Object).
    explicit TypeInfo(const char* name);
    // Built once per class, in place, by ENG_OBJECT.
    template <class Class, class Base>
    TypeInfo(std::type_identity<Class>, std::type_identity<Base>, const char* name);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const char* name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    int depth() const { return depth_; }

    // True when this type is `other` or derives from it. Constant time.
    bool IsA(const TypeInfo& other) const {
        return other.depth_ <= depth_ && chain_[other.depth_] == &other;
    }

    // Creates a default instance (null for abstract classes and non-components).
    Component* Create() const { return factory_ ? factory_() : nullptr; }
    bool creatable() const { return factory_ != nullptr; }

    // Fields declared by this class itself (not its bases).
    const std::vector<FieldDesc>& ownFields() const { return fields_; }
    // Calls `fn(const FieldDesc&)` for every field of the chain, base classes first.
    template <class Fn>
    void ForEachField(Fn&& fn) const {
        for (int d = 0; d <= depth_; ++d)
            for (const FieldDesc& f : chain_[d]->fields_) fn(f);
    }
    // The field called `name` anywhere in the chain, or null.
    const FieldDesc* FindField(std::string_view name) const;

private:
    void Chain(const TypeInfo* base);

    template <class T>
    friend class TypeBuilder;

    const char* name_;
    const TypeInfo* base_;
    int depth_ = 0;
    const TypeInfo* chain_[kMaxDepth] = {};
    Component* (*factory_)() = nullptr;
    std::vector<FieldDesc> fields_;
};

// Declares fields of `T` for the type registry; used inside T::Reflect.
//     t.Field("speed", &Worker::speed);
//     t.Field("mode", &Image::type, kImageTypeNames);   // enum with names
// Supported field types: bool, int, int64_t, float, double, std::string, Vector2/3/4,
// Quaternion, Color, enums, GameObject*, pointers to components, Ref<...> of those, and
// std::vector of any of them.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        F T::*m = member;
        info_.fields_.push_back(MakeFieldDesc<T, F>(name, m, {}));
        return *this;
    }
    template <class F, class C>
    TypeBuilder& Field(const char* name, F C::*member, std::span<const EnumEntry> names) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the class or a base");
        F T::*m = member;
        info_.fields_.push_back(MakeFieldDesc<T, F>(name, m, names));
        return *this;
    }

private:
    TypeInfo& info_;
};

namespace detail {
template <class Class>
concept HasOwnReflect = requires(TypeBuilder<Class>& b) {
    static_cast<void (*)(TypeBuilder<Class>&)>(&Class::Reflect);
};
}  // namespace detail

template <class Class, class Base>
TypeInfo::TypeInfo(std::type_identity<Class>, std::type_identity<Base>, const char* name)
    : name_(name), base_(&Base::StaticType()) {
    static_assert(std::is_base_of_v<Base, Class>, "ENG_OBJECT names a base the class lacks");
    Chain(base_);
    if constexpr (std::is_base_of_v<Component, Class> && !std::is_abstract_v<Class> &&
                  std::is_default_constructible_v<Class>) {
        factory_ = []() -> Component* { return new Class(); };
    }
    if constexpr (detail::HasOwnReflect<Class>) {
        TypeBuilder<Class> b(*this);
        Class::Reflect(b);
    }
}

}  // namespace eng

// Declares the run-time type of an engine object class. Put it first in the class body;
// it leaves the access at `private`.
#define ENG_OBJECT(Class, Base)                                                                    \
public:                                                                                            \
    using Super [[maybe_unused]] = Base;                                                           \
    using ThisType [[maybe_unused]] = Class;                                                       \
    static const ::eng::TypeInfo& StaticType() {                                                   \
        static const ::eng::TypeInfo info{std::type_identity<Class>{}, std::type_identity<Base>{}, \
                                          #Class};                                                 \
        return info;                                                                               \
    }                                                                                              \
    const ::eng::TypeInfo& GetType() const override {                                              \
        return StaticType();                                                                       \
    }                                                                                              \
                                                                                                   \
private:

namespace eng::detail {
// Fails to compile when T uses its base's type identity (ENG_OBJECT missing in T).
template <class T>
constexpr bool DeclaresOwnType = std::is_same_v<typename T::ThisType, T>;
}  // namespace eng::detail
