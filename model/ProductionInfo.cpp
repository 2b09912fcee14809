/*
 * Prices, pays and times one production line. The static functions hold the arithmetic, and the
 * member functions feed them the table row, the current level and the bought upgrade factors. Gain
 * and time are computed on first request and kept until RefreshData zeroes them, which both a
 * purchase of this line and ProductionMgr's refresh message do. Upgrade drives the change of level
 * and announces it.
 */
#include "model/ProductionInfo.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/text/NumberText.h"
#include "framework/Send.h"
#include "model/GuideMgr.h"
#include "model/ProductionGroup.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeMgr.h"
#include "refdata/RefProduct.h"
#include "ui/RateWindow.h"
#include "ui/WindowMgr.h"

namespace {

// World and level at which a player who has played for a while is asked for a rating.
constexpr int kRateWorldID = 100;
constexpr int kRateLevel = 10;

}  // namespace

ProductionInfo::ProductionInfo(ProductionGroup& group_, const RefProduct& refProduct_,
                               std::vector<int> steps)
    : group(group_), refProduct(refProduct_), stepLvList(std::move(steps)) {
    // The last threshold doubles as the maximum level, and it is set before InitData loads the
    // line. By this point group and refProduct are bound too, which GetSaveKey needs to build the
    // key.
    if (!stepLvList.empty()) maxLv = stepLvList.back();
    InitData();
}

std::string ProductionInfo::GetSaveKey(std::string_view key) const {
    return group.GetSaveKey(fmt::format("{}_{}", refProduct.ProductID, key));
}

int ProductionInfo::productID() const {
    return refProduct.ProductID;
}

int ProductionInfo::CountSteps(int level, const std::vector<int>& stepList) {
    int n = 0;
    for (int t : stepList) {
        if (level >= t) ++n;
    }
    return n;
}

int ProductionInfo::GetStep(int lv, const std::vector<int>& stepList) const {
    // An argument of 0 stands for the current level. If that is 0 as well the line is locked, and
    // -1 keeps it apart from an unlocked line that has reached no threshold.
    if (lv == 0) lv = m_lv;
    if (lv == 0) return -1;
    return CountSteps(lv, stepList);
}

int ProductionInfo::GetModelStep(int lv) const {
    return GetStep(lv, refProduct.modelStepList);
}

float ProductionInfo::GetStepProfit(int step) {
    return std::ldexp(1.0f, step);
}

float ProductionInfo::StepProgress(int level, const std::vector<int>& stepList) {
    const int s = CountSteps(level, stepList);
    const int count = static_cast<int>(stepList.size());
    if (s >= count) return 1;
    // Below the first threshold progress counts from 0. With steps 10 and 25, level 16 has reached
    // one step, so prev is 10, next is 25 and the result is 6 / 15 = 0.4.
    const int prev = s == 0 ? 0 : stepList[static_cast<size_t>(s - 1)];
    const int next = stepList[static_cast<size_t>(s)];
    // Equal neighbouring thresholds are a table fault; there is no progress to show between
    // them rather than a division by zero.
    if (next == prev) return 1;
    return static_cast<float>(level - prev) / static_cast<float>(next - prev);
}

float ProductionInfo::GetStepProgress(int lv) const {
    return StepProgress(lv == 0 ? m_lv : lv, stepLvList);
}

double ProductionInfo::UnlockCostFor(float grindRate) {
    return static_cast<double>(grindRate * 5.0f);
}

double ProductionInfo::UpgradeCostFor(float costMul, float grindRate, int level) {
    const float base = grindRate * 3.0f;
    // The exponent is level - 1, so level 1 pays the plain base. With CostMul 1.5, GrindRate 10
    // and level 3 the base is 30, and 2.25 x 30 = 67.5 rounds to the even 68.
    const double x = std::pow(static_cast<double>(costMul), static_cast<double>(level - 1)) *
                     static_cast<double>(base);
    return eng::text::RoundEven(x);
}

double ProductionInfo::GainFor(double baseCost, float gainMul_, const std::vector<int>& stepList,
                               int level, float profit) {
    double g = baseCost;
    const double growth = static_cast<double>(gainMul_);
    // Rounding inside the loop matters, since rounding once at the end gives other amounts. With
    // base 10, factor 1.25 and level 3 the gain goes 10, 12 (from 12.5), 15; one reached step
    // doubles it to 30, and the constant 2 makes 60 at profit 1.
    for (int i = 1; i < level; ++i) g = eng::text::RoundEven(g * growth);
    // A locked or just unlocked line pays its base cost: a level step at 1 does not double it.
    if (level >= 2) g = std::ldexp(g, CountSteps(level, stepList));
    return g * static_cast<double>(profit) * static_cast<double>(kGainMul);
}

double ProductionInfo::GetUnlockCost() const {
    return UnlockCostFor(refProduct.GrindRate);
}

double ProductionInfo::GetUpgradeCost() const {
    return UpgradeCostFor(refProduct.CostMul, refProduct.GrindRate, m_lv);
}

double ProductionInfo::GetGain() {
    // Zero marks an empty cache, so a gain that really comes out as 0 is worked out again on every
    // call.
    if (m_gain > 0) return m_gain;
    float p = 1;
    if (UpgradeGroup* u = UpgradeMgr::Instance().GetCurGroup()) {
        // The factor comes from the current world's upgrades, whichever world this line belongs
        // to; without a group it stays 1.
        p = u->GetUpgradeProfit(UpgradeType::ProductionProfit, productID());
    }
    m_gain = GainFor(refProduct.BaseCost, refProduct.GainMul, stepLvList, m_lv, p);
    return m_gain;
}

float ProductionInfo::GetTime() {
    if (m_productTime > 0) return m_productTime;
    float speed = 1;
    if (UpgradeGroup* u = UpgradeMgr::Instance().GetCurGroup()) {
        speed = u->GetUpgradeProfit(UpgradeType::ProductionSpeed, productID());
    }
    // Written as a negation so that a NaN factor is caught along with zero and negative ones
    // before the division below.
    if (!(speed > 0)) {
        eng::Log::Errorf("ProductionInfo: speed factor {} of product {} in world {} ignored", speed,
                         productID(), refProduct.WorldID);
        speed = 1;
    }
    m_productTime = refProduct.ProductTime / speed;
    return m_productTime;
}

double ProductionInfo::GetSecondIncome() {
    if (!IsUnlock()) return 0;
    const float t = GetTime();
    // A line without a positive time (a table fault) earns nothing rather than infinity.
    if (!(t > 0)) return 0;
    return GetGain() / static_cast<double>(t);
}

void ProductionInfo::RefreshData() {
    m_gain = 0;
    m_productTime = 0;
}

void ProductionInfo::Upgrade(bool isFree) {
    BaseInfoData::Upgrade(isFree);
    // The caches go before any message is sent, so a listener asking for gain or time gets values
    // for the new level.
    RefreshData();
    // The level has already risen here, so 1 means this purchase was the unlock.
    if (m_lv == 1) {
        Send::SendMsg(SendType::ProductionUnlock);
        GuideMgr::Instance().NextGuide(GuideType::UnlockGrave);
        return;
    }
    const eng::Value args[] = {eng::Value(productID())};
    Send::SendMsg(SendType::ProductionUpgrade, args);
    GuideMgr::Instance().NextGuide(GuideType::UpgradeGrave);
    // Equality, not a minimum, ties the prompt to the one purchase that reaches the level.
    if (refProduct.WorldID == kRateWorldID && m_lv == kRateLevel) {
        eng::Log::Info("ProductionInfo: rating prompt");
        RateWindow::OpenPrompt();
    }
}
