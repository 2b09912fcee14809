#pragma once
// A call bound to one method of one object (or to a free or static function), stored in a
// fixed 48 bytes: making, copying and calling one never allocates. Two delegates are equal
// when they call the same method on the same object (or the same function), so a delegate
// made afresh from the same object and method equals one registered earlier.
// When the target is an eng::Object the delegate also keeps its handle: once the object is
// destroyed the delegate reads as dead and calling it does nothing (returns R{}).
//     eng::Delegate<void(int)> d(this, &Shop::OnCoins);
//     auto fast = eng::Delegate<void(int)>::From<&Shop::OnCoins>(this);  // one call less
//     eng::Delegate<void(int)> f(&FreeFunction);
// Both member forms of the same object and method are equal.
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace eng {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A plain function (also a captureless lambda converted with +[]{}).
    Delegate(R (*fn)(A...)) {
        if (!fn) return;
        std::memcpy(method_, &fn, sizeof fn);
        thunk_ = &CallFunction;
    }

    template <class C>
    Delegate(C* target, R (C::*method)(A...)) {
        Bind(target, method);
    }
    template <class C>
    Delegate(const C* target, R (C::*method)(A...) const) {
        Bind(const_cast<C*>(target), method);
    }
    template <class C>
    Delegate(C* target, R (C::*method)(A...) const) {
        Bind(target, method);
    }

    // Bound to `M` known at compile time: the call goes straight to the method.
    template <auto M, class C>
    static Delegate From(C* target) {
        Delegate d;
        d.Bind(target, M);
        if (d.thunk_) d.thunk_ = &CallFixed<C, M>;
        return d;
    }

    // Bound to something (possibly a destroyed object).
    bool bound() const { return thunk_ != nullptr; }
    // Bound, and the target (if an engine object) still alive.
    bool alive() const { return thunk_ && (handle_.index == 0 || Object::IsAlive(handle_)); }
    explicit operator bool() const { return alive(); }

    R operator()(A... args) const {
        if (!alive()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return thunk_(target_, method_, std::forward<A>(args)...);
    }

    // Calls without the liveness check (the caller just made it). The thunk copies what it
    // needs from this delegate before the call starts, so the delegate may move or vanish
    // during the call (an Event's list growing or shrinking) without harm.
    R CallUnchecked(A... args) const { return thunk_(target_, method_, std::forward<A>(args)...); }

    const void* target() const { return target_; }
    // The target's handle when it is an engine object, else the null handle.
    ObjectHandle targetHandle() const { return handle_; }

    // The thunk is left out on purpose: it differs between the two member forms. Target
    // and method bytes identify the call (a free function has no target).
    friend bool operator==(const Delegate& a, const Delegate& b) {
        return (a.thunk_ == nullptr) == (b.thunk_ == nullptr) && a.target_ == b.target_ &&
               std::memcmp(a.method_, b.method_, sizeof a.method_) == 0;
    }

private:
    using Thunk = R (*)(void*, const unsigned char*, A...);

    template <class C, class M>
    void Bind(C* target, M method) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
        if (!target || !method) return;
        target_ = target;
        std::memcpy(method_, &method, sizeof method);
        thunk_ = &CallMethod<C, M>;
        if constexpr (std::is_base_of_v<Object, C>)
            handle_ = static_cast<const Object*>(target)->handle();
    }

    template <class C, class M>
    static R CallMethod(void* target, const unsigned char* method, A... args) {
        M m;
        std::memcpy(&m, method, sizeof m);
        return (static_cast<C*>(target)->*m)(std::forward<A>(args)...);
    }
    template <class C, auto M>
    static R CallFixed(void* target, const unsigned char*, A... args) {
        return (static_cast<C*>(target)->*M)(std::forward<A>(args)...);
    }
    static R CallFunction(void*, const unsigned char* method, A... args) {
        R (*fn)(A...);
        std::memcpy(&fn, method, sizeof fn);
        return fn(std::forward<A>(args)...);
    }

    void* target_ = nullptr;
    Thunk thunk_ = nullptr;
    alignas(8) unsigned char method_[16] = {};
    ObjectHandle handle_;
};

}  // namespace eng
