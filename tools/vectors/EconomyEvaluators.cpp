// Evaluators of the economy's reference cases: each runs the model's own rule on the case's
// inputs (production prices, pay and steps, the income estimate, the offline payout).
#include "model/BattleMgr.h"
#include "model/OfflineMgr.h"
#include "model/ProductionInfo.h"
#include "tools/vectors/VectorRegistry.h"

namespace vectors {

// Adds one evaluator per function name. Each first states how many inputs it expects, then reads
// them by position in the type the rule takes. Input errors are not handled here: the evaluator
// still returns a result, and CheckText looks at the inputs' state afterwards.
void RegisterEconomyEvaluators(VectorRegistry& reg) {
    using R = VectorResult;
    using In = VectorInputs;

    reg.Add("ProdStep", [](In& in) {
        in.Expect(2);
        const std::vector<int> steps = in.IntList(0);
        // The case gives the step list first and the number second, the reverse of the parameter
        // order; StepProgress below is the same.
        return R::Int(ProductionInfo::CountSteps(in.Int(1), steps));
    });
    reg.Add("ProdStepProgress", [](In& in) {
        in.Expect(2);
        const std::vector<int> steps = in.IntList(0);
        return R::Float(ProductionInfo::StepProgress(in.Int(1), steps));
    });
    reg.Add("ProdGain", [](In& in) {
        in.Expect(4);
        const std::vector<int> steps = in.IntList(2);
        // Here the case's inputs are already in parameter order, with the step list third.
        return R::Double(ProductionInfo::GainFor(in.Double(0), in.Float(1), steps, in.Int(3)));
    });
    reg.Add("ProdUnlockCost", [](In& in) {
        in.Expect(1);
        return R::Double(ProductionInfo::UnlockCostFor(in.Float(0)));
    });
    reg.Add("ProdUpgradeCost", [](In& in) {
        in.Expect(3);
        return R::Double(ProductionInfo::UpgradeCostFor(in.Float(0), in.Float(1), in.Int(2)));
    });
    reg.Add("IncomeEstimate", [](In& in) {
        in.Expect(4);
        return R::Double(
            BattleMgr::EstimateSecondIncome(in.Double(0), in.Int(1), in.Int(2), in.Int(3)));
    });
    reg.Add("OfflineReward", [](In& in) {
        in.Expect(2);
        return R::Double(OfflineMgr::GetReward(in.Double(0), in.Long(1)));
    });
    reg.Add("OfflineRewardEnough", [](In& in) {
        in.Expect(2);
        // Takes the same two inputs as OfflineReward and tests the computed payout, so a case
        // gives no reward amount of its own.
        return R::Bool(OfflineMgr::IsRewardEnough(OfflineMgr::GetReward(in.Double(0), in.Long(1))));
    });
}

}  // namespace vectors
