#pragma once
// LocalSave: the game's typed access to the persistent key-value store.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {
class KeyValueStore;
}

// An enumeration usable as a save key. Its owner gives it a name function found by
// argument-dependent lookup, declared next to the enumeration:
//     std::string_view EnumName(TaskType value);   // "DailyLogin", ...
// returning the value's name, or an empty view for a value without one.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumName(e) } -> std::convertible_to<std::string_view>;
};

// Static facade over one bound eng::KeyValueStore. Bools are stored as the integers 1 and 0;
// an enumeration used as a key stands for its name. Every setter writes through to the store
// at once; the store itself decides when to commit, and SaveAll commits now. Getters never
// fail: an absent key, or one holding another kind, gives the default.
//
// Until Bind is called (and after Bind(nullptr)) LocalSave works on an internal in-memory
// store, so nothing crashes before the save file is open; those values are not persisted.
// The list operations are defined in framework/LocalSaveList.h; include it to use them.
// Main thread only.
class LocalSave {
public:
    // Points LocalSave at `store` (not owned; must outlive the binding). nullptr returns to
    // the internal in-memory store.
    static void Bind(eng::KeyValueStore* store);
    // The store LocalSave currently works on.
    static eng::KeyValueStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0);
    template <NamedEnum E>
    static int GetInt(E key, int defaultValue = 0) {
        char buf[kEnumKeyBuffer];
        return GetInt(EnumKey(EnumName(key), static_cast<long long>(key), buf), defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // True exactly when the key holds the integer 1; an absent key gives `defaultValue`.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    // Whether the key exists, of any kind.
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    template <NamedEnum E>
    static void SetInt(E key, int value) {
        char buf[kEnumKeyBuffer];
        SetInt(EnumKey(EnumName(key), static_cast<long long>(key), buf), value);
    }
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Stores 1 for true, 0 for false.
    static void SetBool(std::string_view key, bool value);

    // Commits every pending change to the file now.
    static void SaveAll();
    // Removes every key of the store.
    static void DeleteAll();

    // Stores `list` as the JSON text {"target":[...]} under `key`. A list that cannot be
    // written is logged and the key keeps its old value.
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& list);
    // Reads a list stored by SetList. An absent or empty key gives an empty list; text that
    // is not such a list is logged and gives an empty list.
    template <class T>
    static std::vector<T> GetList(std::string_view key);

private:
    static constexpr int kEnumKeyBuffer = 24;
    // The key an enumeration value stands for: its name, or its decimal value (logged) when
    // it has no name. The decimal text is written into `buf`.
    static std::string_view EnumKey(std::string_view name, long long value,
                                    char (&buf)[kEnumKeyBuffer]);
};
