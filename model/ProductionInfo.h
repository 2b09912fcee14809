#pragma once
// One production line (a grill station): its level, what unlocking and each further level
// cost, what one product pays, how long one product takes, the level steps that double the
// pay and the model steps that show more table points. Gain and time are cached until the
// line is bought or any upgrade is bought. Saved as the level under "<world>_<product>_LV".
//
// The price and pay rules are also offered as pure functions of the table values, so tools
// and tests check them without a save or a table.
#include <string>
#include <vector>

#include "model/BaseInfoData.h"

class ProductionGroup;
class RefProduct;

class ProductionInfo : public BaseInfoData {
public:
    // A constant factor on every gain.
    static constexpr float kGainMul = 2;

    // `group`, `refProduct` and `stepLvList` (the world's ascending level thresholds, not
    // empty: the last one is the maximum level) define the line. Loads the level.
    ProductionInfo(ProductionGroup& group, const RefProduct& refProduct,
                   std::vector<int> stepLvList);

    // "<world>_" + "<product>_" + key.
    std::string GetSaveKey(std::string_view key) const override;
    // GrindRate x 5 in single precision.
    double GetUnlockCost() const override;
    // nearest-even(CostMul ^ (Lv - 1) x (GrindRate x 3)).
    double GetUpgradeCost() const override;
    // Pays, levels and saves, clears the caches, then: at level 1 ProductionUnlock and the
    // tutorial's UnlockGrave; above it ProductionUpgrade [productID] and UpgradeGrave, and in
    // world 100 at exactly level 10 the rating prompt.
    void Upgrade(bool isFree = false) override;

    // Coins per product at the current level with the current world's profit upgrades.
    double GetGain();
    // Seconds per product with the current world's speed upgrades.
    float GetTime();
    // GetGain() / GetTime() for an unlocked line, else 0 (coins per second, before boosts).
    double GetSecondIncome();

    // Number of thresholds reached at `lv` (0 = the current level; -1 for a locked line).
    int GetStep(int lv, const std::vector<int>& stepList) const;
    int GetLvStep(int lv = 0) const { return GetStep(lv, stepLvList); }
    int GetModelStep(int lv = 0) const;
    // 2 to the power `step`.
    static float GetStepProfit(int step);
    // Progress from the last reached level step to the next one, 0..1 (1 past the last).
    float GetStepProgress(int lv = 0) const;
    // Clears the cached gain and time.
    void RefreshData();

    int productID() const;

    // Pure rules on table values. `level` is the level itself (no "0 = current").
    static int CountSteps(int level, const std::vector<int>& stepList);
    static float StepProgress(int level, const std::vector<int>& stepList);
    static double UnlockCostFor(float grindRate);
    static double UpgradeCostFor(float costMul, float grindRate, int level);
    // Gain of one product: BaseCost grown level - 1 times by GainMul (made whole after every
    // step), times 2 per reached level step from level 2 on, times `profit` and the constant 2.
    static double GainFor(double baseCost, float gainMul, const std::vector<int>& stepList,
                          int level, float profit = 1);

    ProductionGroup& group;
    const RefProduct& refProduct;
    std::vector<int> stepLvList;
    float gainMul = kGainMul;

private:
    double m_gain = 0;        // 0 = not computed
    float m_productTime = 0;  // 0 = not computed
};
