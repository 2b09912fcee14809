#pragma once
// Shortens money amounts for the screen: at most a few integer digits and a unit suffix
// ("1.5" + the thousands suffix, "250" + the millions suffix, ...). The suffixes come from
// the unit table, which the table code hands over through SetUnitTable; until then no unit
// table is loaded and every suffix is the empty text (the number part is unaffected).
//
// The manager has no state of its own beyond that hook, so every operation is static. The
// Append* forms write into a caller-owned string and allocate only when it must grow, for
// labels refreshed often (the coin balance, prices).
//
// Non-finite amounts are never divided (dividing infinity by 1000 never ends): they print
// "NaN", "Infinity" or "-Infinity" without a unit, and the first one logs an error.
#include <string>
#include <string_view>

class AcNumMgr {
public:
    // Access to the unit table: the number of rows, and the "Part" text of the row with a
    // given "UnitsID" (nullptr when there is no such row; the table logs that itself).
    struct UnitTable {
        int (*rowCount)() = nullptr;
        const std::string* (*part)(int unitsId) = nullptr;
    };

    // Installs the unit table (pass {} to remove it: "no unit table loaded").
    static void SetUnitTable(UnitTable table);

    // The shortened amount with its suffix. While `num` >= 10^unitCount it is divided by
    // 1000 (k counts the divisions) and written with "##.#"; otherwise it is written with
    // "#0.0" when `getFloat`, else "#0", without suffix. Negative amounts are never shortened.
    static std::string ACNum(double num, bool getFloat = false, int unitCount = 3);
    static void AppendACNum(std::string& out, double num, bool getFloat = false, int unitCount = 3);
    // Only the number part; returns the unit index k (0 when not shortened).
    static int AppendACNumNumber(std::string& out, double num, bool getFloat = false,
                                 int unitCount = 3);

    // The shortened amount rounded to an integer ("0", half away from zero) with its suffix;
    // the limit is 1000 for unitCount 3, otherwise 10^unitCount.
    static std::string ACNumToRound(double num, int unitCount = 3);
    static void AppendACNumToRound(std::string& out, double num, int unitCount = 3);
    static int AppendACNumToRoundNumber(std::string& out, double num, int unitCount = 3);

    // The suffix of unit index `Units` (1 = thousands): the "Part" of the row with UnitsID
    // Units - 1. Empty for Units < 1, without a unit table, and when the table has no more
    // than `Units` rows (with N rows the indices 1 .. N-1 are shown).
    static std::string GetUnit(int Units);
    static std::string_view GetUnitView(int Units);
};
