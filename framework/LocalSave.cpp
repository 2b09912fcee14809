/*
 * Forwards typed reads and writes to the current store, which is looked up again on every call. A
 * Bind therefore takes effect from the next call, and it moves no values between stores.
 */
#include "framework/LocalSave.h"

#include <cstdio>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

eng::KeyValueStore* g_bound = nullptr;

// Built on first use and kept until the program ends. Values written here before a Bind stay here,
// hidden while another store is bound, and show again after Bind(nullptr).
eng::KeyValueStore& Fallback() {
    static eng::KeyValueStore store;
    return store;
}

}  // namespace

void LocalSave::Bind(eng::KeyValueStore* store) {
    g_bound = store;
}

eng::KeyValueStore& LocalSave::Store() {
    return g_bound ? *g_bound : Fallback();
}

int LocalSave::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

// A stored 2 gives false even when `defaultValue` is true, because only the integer 1 compares
// equal.
bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    // The default goes to the store as an integer too, so an absent key reads as it.
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool LocalSave::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void LocalSave::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

void LocalSave::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void LocalSave::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

void LocalSave::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}

void LocalSave::SaveAll() {
    Store().Flush();
}

void LocalSave::DeleteAll() {
    Store().DeleteAll();
}

// The result points into `name` or `buf`, so both must stay alive until the store call that uses
// the key has returned.
std::string_view LocalSave::EnumKey(std::string_view name, long long value,
                                    char (&buf)[kEnumKeyBuffer]) {
    if (!name.empty()) return name;
    // The longest value, -9223372036854775808, takes 20 characters and a terminator, which fits
    // the 24 bytes.
    int n = std::snprintf(buf, sizeof buf, "%lld", value);
    std::string_view key(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    eng::Log::Warningf("LocalSave: enumeration value {} has no name; using \"{}\" as its key",
                       value, key);
    return key;
}
