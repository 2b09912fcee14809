#pragma once
// A small untyped value for argument arrays (the message bus passes std::span<const Value>):
// bool, int, int64, float, double, an enumeration (its number plus the enum's type tag) or
// a pointer. Pointers to engine objects are checked by type identity when read back (a
// derived pointer reads as its base); other pointers must be read as the same type.
// Reading a value as the wrong type logs an error and returns the type's default; Is<T>()
// and TryGet() test without logging. Values never allocate.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeTag.h"

namespace eng {

class Value {
public:
    enum class Kind : uint8_t { None, Bool, Int, Int64, Float, Double, Enum, Object, Pointer };

    Value() = default;
    Value(bool v) : kind_(Kind::Bool) { u_.b = v; }
    Value(int v) : kind_(Kind::Int) { u_.i = v; }
    Value(int64_t v) : kind_(Kind::Int64) { u_.l = v; }
    Value(float v) : kind_(Kind::Float) { u_.f = v; }
    Value(double v) : kind_(Kind::Double) { u_.d = v; }
    template <class E>
    requires std::is_enum_v<E> Value(E v) : kind_(Kind::Enum), tag_(TypeTagOf<E>()) {
        u_.l = static_cast<int64_t>(v);
    }
    template <class T>
    Value(T* p) {
        using P = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<eng::Object, P>) {
            kind_ = Kind::Object;
            u_.o = const_cast<eng::Object*>(static_cast<const eng::Object*>(p));
        } else {
            kind_ = Kind::Pointer;
            tag_ = TypeTagOf<P>();
            u_.p = const_cast<P*>(p);
        }
    }
    Value(std::nullptr_t) : kind_(Kind::Object) { u_.o = nullptr; }

    Kind kind() const { return kind_; }

    // True when Get<T>() would succeed.
    template <class T>
    bool Is() const;
    template <class T>
    bool TryGet(T& out) const {
        if (!Is<T>()) return false;
        out = Unchecked<T>();
        return true;
    }
    template <class T>
    T Get() const {
        if (Is<T>()) return Unchecked<T>();
        ReportMismatch(KindOf<T>());
        return T{};
    }

    // Any numeric kind (bool, int, int64, float, double, enum) as a double; else 0.
    double AsNumber() const;

private:
    template <class T>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, bool>)
            return Kind::Bool;
        else if constexpr (std::is_same_v<T, int>)
            return Kind::Int;
        else if constexpr (std::is_same_v<T, int64_t>)
            return Kind::Int64;
        else if constexpr (std::is_same_v<T, float>)
            return Kind::Float;
        else if constexpr (std::is_same_v<T, double>)
            return Kind::Double;
        else if constexpr (std::is_enum_v<T>)
            return Kind::Enum;
        else if constexpr (std::is_pointer_v<T>) {
            using P = std::remove_cv_t<std::remove_pointer_t<T>>;
            return std::is_base_of_v<eng::Object, P> ? Kind::Object : Kind::Pointer;
        } else {
            static_assert(sizeof(T) == 0, "eng::Value does not hold this type");
            return Kind::None;
        }
    }
    template <class T>
    T Unchecked() const {
        if constexpr (std::is_same_v<T, bool>)
            return u_.b;
        else if constexpr (std::is_same_v<T, int>)
            return u_.i;
        else if constexpr (std::is_same_v<T, int64_t>)
            return u_.l;
        else if constexpr (std::is_same_v<T, float>)
            return u_.f;
        else if constexpr (std::is_same_v<T, double>)
            return u_.d;
        else if constexpr (std::is_enum_v<T>)
            return static_cast<T>(u_.l);
        else {
            using P = std::remove_cv_t<std::remove_pointer_t<T>>;
            if constexpr (std::is_base_of_v<eng::Object, P>)
                return static_cast<T>(u_.o);
            else
                return static_cast<T>(u_.p);
        }
    }
    void ReportMismatch(Kind wanted) const;

    Kind kind_ = Kind::None;
    TypeTag tag_ = nullptr;
    union {
        bool b;
        int i;
        int64_t l;
        float f;
        double d;
        eng::Object* o;
        void* p;
    } u_{};
};

template <class T>
bool Value::Is() const {
    constexpr Kind k = KindOf<T>();
    if (kind_ != k) return false;
    if constexpr (std::is_enum_v<T>) {
        return tag_ == TypeTagOf<T>();
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<eng::Object, P>) {
            return u_.o == nullptr || u_.o->GetType().IsA(P::StaticType());
        } else {
            return tag_ == TypeTagOf<P>();
        }
    }
    return true;
}

}  // namespace eng
