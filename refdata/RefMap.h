#pragma once
// The row store of one table: a map from key to row object that remembers the order in which
// keys were first stored. The managers walk a table in that order (worlds, products,
// upgrades), so iteration yields the rows in table order. Storing a row under a key that is
// already present replaces the row but keeps the key's first position, the way a replaced
// entry of an ordered dictionary keeps its slot.
//
// Rows are owned by the map and never move in memory once stored, so pointers returned by
// Find stay valid until the row is replaced or the map is cleared (the game does neither
// after start-up). Text keys can be looked up with a std::string_view without allocating.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace refdata_detail {

// Hash and equality that let std::string keys be found by std::string_view.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    template <class K>
    requires(!std::is_convertible_v<const K&, std::string_view>) size_t operator()(
        const K& k) const {
        return std::hash<K>{}(k);
    }
};
struct KeyEq {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return a == b;
    }
};

}  // namespace refdata_detail

template <class K, class V>
class RefMap {
public:
    struct Entry {
        K key;
        std::unique_ptr<V> value;
    };

    // Walks the rows (as const V&) in the order their keys were first stored.
    class Iterator {
    public:
        using Base = typename std::vector<Entry>::const_iterator;
        using iterator_category = std::forward_iterator_tag;
        using value_type = V;
        using difference_type = std::ptrdiff_t;
        using pointer = const V*;
        using reference = const V&;
        Iterator() = default;
        explicit Iterator(Base it) : it_(it) {}
        const V& operator*() const { return *it_->value; }
        const V* operator->() const { return it_->value.get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }
        bool operator!=(const Iterator& o) const { return it_ != o.it_; }

    private:
        Base it_;
    };

    // The row stored under `key`, or null.
    template <class Q>
    const V* Find(const Q& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].value.get();
    }
    template <class Q>
    bool Contains(const Q& key) const {
        return index_.find(key) != index_.end();
    }

    // Stores `value` under `key`; an earlier row under the same key is destroyed and the key
    // keeps its position. Returns the stored row. A null `value` is ignored (returns null).
    V* Set(K key, std::unique_ptr<V> value) {
        if (!value) return nullptr;
        auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].value = std::move(value);
            return entries_[it->second].value.get();
        }
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{std::move(key), std::move(value)});
        return entries_.back().value.get();
    }

    size_t size() const { return entries_.size(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    // The i-th entry in table order (0 <= i < size()).
    const K& KeyAt(size_t i) const { return entries_[i].key; }
    const V& ValueAt(size_t i) const { return *entries_[i].value; }

    Iterator begin() const { return Iterator(entries_.begin()); }
    Iterator end() const { return Iterator(entries_.end()); }

    void Reserve(size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }
    // Removes every row (tests and tools; the game loads each table once).
    void Clear() {
        index_.clear();
        entries_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t, refdata_detail::KeyHash, refdata_detail::KeyEq> index_;
};
