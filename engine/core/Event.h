#pragma once
// A multicast list of delegates (button clicks, tap detectors, value-changed events).
// Add ignores a delegate equal to one already in the list; Remove takes out the first
// equal one. Invoke walks the live list by index, reading its length before every call:
// a delegate added during the call runs later in the same call; removing the current
// delegate (or one before it) shifts the rest down, so the next one is skipped this time.
// Delegates whose target object was destroyed are skipped. Nothing allocates once the
// list has grown to its working size.
#include <vector>

#include "engine/core/Delegate.h"

namespace eng {

template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    // Returns false when the delegate was already there (or is unbound).
    bool Add(const Handler& h) {
        if (!h.bound() || Contains(h)) return false;
        handlers_.push_back(h);
        return true;
    }
    template <class C, class M>
    bool Add(C* target, M method) {
        return Add(Handler(target, method));
    }
    // Returns false when no equal delegate was found.
    bool Remove(const Handler& h) {
        for (size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i] == h) {
                handlers_.erase(handlers_.begin() + static_cast<ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    template <class C, class M>
    bool Remove(C* target, M method) {
        return Remove(Handler(target, method));
    }
    bool Contains(const Handler& h) const {
        for (const Handler& x : handlers_)
            if (x == h) return true;
        return false;
    }
    void Clear() { handlers_.clear(); }
    int count() const { return static_cast<int>(handlers_.size()); }
    void Reserve(size_t n) { handlers_.reserve(n); }

    void Invoke(A... args) const {
        // Live walk by index, see the class comment. Arguments are passed to each handler
        // as given (by value or reference, as declared).
        // The element is not copied: Delegate::CallUnchecked takes what it needs before the
        // handler runs, so the handler may add or remove entries (moving the storage).
        for (size_t i = 0; i < handlers_.size(); ++i) {
            const Handler& h = handlers_[i];
            if (h.alive()) h.CallUnchecked(args...);
        }
    }
    void operator()(A... args) const { Invoke(args...); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace eng
