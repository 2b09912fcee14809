#pragma once
// A callable without arguments, stored inline: the action of a one-shot timer. Any callable
// up to kCapacity bytes fits (a lambda capturing a few pointers or values, a bound-method
// delegate), so arming a timer never touches the heap. A larger callable is a compile-time
// error: capture less, or bind a method of an object that holds the state.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

class DelayAction {
public:
    static constexpr size_t kCapacity = 48;

    DelayAction() = default;
    DelayAction(std::nullptr_t) {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, DelayAction> &&
                                       !std::is_same_v<D, std::nullptr_t>>>
    DelayAction(F&& f) {  // NOLINT(google-explicit-constructor): built from lambdas inline
        static_assert(std::is_invocable_r_v<void, D&>, "a delay action takes no arguments");
        static_assert(sizeof(D) <= kCapacity, "delay action captures too much; bind a method");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned delay action");
        static_assert(std::is_nothrow_move_constructible_v<D>, "delay action must move nothrow");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (!f) return;  // a null function pointer is no action
        }
        ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
        invoke_ = [](void* p) { (*static_cast<D*>(p))(); };
        manage_ = &Manage<D>;
    }

    DelayAction(DelayAction&& o) noexcept { MoveFrom(o); }
    DelayAction& operator=(DelayAction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    DelayAction(const DelayAction&) = delete;
    DelayAction& operator=(const DelayAction&) = delete;
    ~DelayAction() { Reset(); }

    explicit operator bool() const { return invoke_ != nullptr; }

    // Runs the action; does nothing when there is none.
    void operator()() {
        if (invoke_) invoke_(buf_);
    }

    // Drops the action (destroys the stored callable).
    void Reset() {
        if (manage_) manage_(Op::Destroy, buf_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

private:
    enum class Op { Destroy, Move };

    template <class D>
    static void Manage(Op op, void* self, void* src) {
        if (op == Op::Destroy) {
            static_cast<D*>(self)->~D();
        } else {
            ::new (self) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        }
    }

    void MoveFrom(DelayAction& o) {
        if (!o.invoke_) return;
        o.manage_(Op::Move, buf_, o.buf_);
        invoke_ = o.invoke_;
        manage_ = o.manage_;
        o.invoke_ = nullptr;
        o.manage_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[kCapacity];
    void (*invoke_)(void*) = nullptr;
    void (*manage_)(Op, void*, void*) = nullptr;
};
