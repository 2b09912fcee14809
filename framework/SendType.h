#pragma once
// The message types of the game bus. Values start at 1 and are never compacted: types that
// nothing sends yet keep their numbers so that stored or logged values stay meaningful.
#include <cstdint>
#include <string_view>

enum class SendType : int32_t {
    TimeUpdate = 1,
    LoadingProgress = 2,  // [0] float: load progress 0..1
    SignChane = 3,
    GradeChange = 4,  // [0] int: grade delta, [1] int: new grade
    ExpChange = 5,    // [0] int: gained, [1] int: now, [2] int: needed for next grade
    GoldChange = 6,
    ScoreChange = 7,  // [0] int: score delta, [1] int: new score
    RoleChange = 8,
    SignDayChange = 9,       // [0] int: new sign-in day
    TryUnLockItem = 10,      // [0] int: shop item id
    UnLockItemSuccess = 11,  // [0] ShopItemState of the item
    UseItemChange = 12,      // [0] int: item id now in use
    TaskComplete = 13,       // [0] int: task id
    TaskValueChange = 14,    // [0] TaskType, or no argument
    LangChange = 15,
    WorldUnlock = 16,
    WorldChange = 17,
    ProductionUnlock = 18,
    ProductionUpgrade = 19,  // [0] int: the line's ProductID
    ProductionRefreshData = 20,
    CustomerWait = 21,
    CustomerComplete = 22,  // [0] object: the CustomerView that was served
    UpgradeRefresh = 23,
    ADRewardStateChange = 24,  // [0] ADRewardType of the boost
    GuideChange = 25,
};

// Number of SendType values (1..25).
inline constexpr int kSendTypeCount = 25;

// The value's name ("GoldChange"); the decimal number for a value outside the enumeration.
// The returned view points at static text, or at a per-thread buffer for unknown values
// that is overwritten by the next call.
std::string_view SendTypeName(SendType type);
