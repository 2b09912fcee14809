/*
 * Turns an amount into a short number and a unit index, then looks up the suffix for that index.
 * The Append forms do the work and the string-returning forms wrap them. The index returned by the
 * number step is all that links it to the suffix step, so callers can also write the two parts
 * separately.
 */
#include "framework/AcNumMgr.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/text/CustomFormat.h"

namespace {

AcNumMgr::UnitTable g_units;

// Divides by 1000 while the amount reaches the limit. Only finite positive amounts are
// divided, which also ends the loop for a limit of 0 (a very negative unitCount).
int Shorten(double& num, double limit) {
    // Changes the caller's amount in place. With limit 1000, 1500000 becomes 1500, then 1.5, and k
    // is 2; with limit 100000, 250000 becomes 250 after one step.
    int k = 0;
    while (std::isfinite(num) && num > 0 && num >= limit) {
        num /= 1000;
        ++k;
    }
    return k;
}

void ReportNonFinite(double num) {
    static bool reported = false;
    if (!std::isfinite(num) && !reported) {
        reported = true;
        eng::Log::Errorf("AcNumMgr: amount {} is not a finite number", num);
    }
}

}  // namespace

void AcNumMgr::SetUnitTable(UnitTable table) {
    g_units = table;
}

int AcNumMgr::AppendACNumNumber(std::string& out, double num, bool getFloat, int unitCount) {
    ReportNonFinite(num);
    const double limit = std::pow(10.0, unitCount);
    const int k = Shorten(num, limit);
    if (k > 0) {
        eng::text::AppendCustom(out, num, "##.#");
    } else {
        eng::text::AppendCustom(out, num, getFloat ? "#0.0" : "#0");
    }
    return k;
}

void AcNumMgr::AppendACNum(std::string& out, double num, bool getFloat, int unitCount) {
    const int k = AppendACNumNumber(out, num, getFloat, unitCount);
    out += GetUnitView(k);
}

std::string AcNumMgr::ACNum(double num, bool getFloat, int unitCount) {
    std::string s;
    AppendACNum(s, num, getFloat, unitCount);
    return s;
}

int AcNumMgr::AppendACNumToRoundNumber(std::string& out, double num, int unitCount) {
    ReportNonFinite(num);
    const double limit = unitCount == 3 ? 1000.0 : std::pow(10.0, unitCount);
    // 2500000 with the default limit becomes 2.5 and k 2, so the number part is "3".
    const int k = Shorten(num, limit);
    eng::text::AppendCustom(out, num, "0");
    return k;
}

void AcNumMgr::AppendACNumToRound(std::string& out, double num, int unitCount) {
    const int k = AppendACNumToRoundNumber(out, num, unitCount);
    out += GetUnitView(k);
}

std::string AcNumMgr::ACNumToRound(double num, int unitCount) {
    std::string s;
    AppendACNumToRound(s, num, unitCount);
    return s;
}

std::string_view AcNumMgr::GetUnitView(int Units) {
    if (Units < 1 || g_units.rowCount == nullptr || g_units.part == nullptr) return {};
    // With four rows, index 3 reads UnitsID 2 and index 4 is already empty.
    if (g_units.rowCount() <= Units) return {};
    // The view returned points into the table's own string, so it is valid only while the table
    // keeps that text; GetUnit returns a copy.
    const std::string* part = g_units.part(Units - 1);
    return part ? std::string_view(*part) : std::string_view();
}

std::string AcNumMgr::GetUnit(int Units) {
    return std::string(GetUnitView(Units));
}
