/*
 * Turns a message type into text through a table indexed by the type's number.
 */
#include "framework/SendType.h"

#include <array>
#include <cstdio>

namespace {

// The empty first entry fills index 0, so GoldChange, value 6, is found at kNames[6]. Entries must
// follow the enumeration's order; one left out would shift the names after it.
constexpr std::array<std::string_view, kSendTypeCount + 1> kNames = {
    "",
    "TimeUpdate",
    "LoadingProgress",
    "SignChane",
    "GradeChange",
    "ExpChange",
    "GoldChange",
    "ScoreChange",
    "RoleChange",
    "SignDayChange",
    "TryUnLockItem",
    "UnLockItemSuccess",
    "UseItemChange",
    "TaskComplete",
    "TaskValueChange",
    "LangChange",
    "WorldUnlock",
    "WorldChange",
    "ProductionUnlock",
    "ProductionUpgrade",
    "ProductionRefreshData",
    "CustomerWait",
    "CustomerComplete",
    "UpgradeRefresh",
    "ADRewardStateChange",
    "GuideChange",
};

}  // namespace

std::string_view SendTypeName(SendType type) {
    int v = static_cast<int>(type);
    if (v >= 1 && v <= kSendTypeCount) return kNames[static_cast<size_t>(v)];
    // Like an enumeration's text form, an undefined value prints as its number.
    thread_local char buf[16];
    // The longest int, -2147483648, needs 11 characters and a terminator, so 16 bytes are enough.
    int n = std::snprintf(buf, sizeof buf, "%d", v);
    return std::string_view(buf, static_cast<size_t>(n));
}
