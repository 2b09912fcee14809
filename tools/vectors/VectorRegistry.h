#pragma once
// The functions the reference cases can name, each mapped to an evaluator that runs the
// real game or engine code on the case's inputs. A name registered as pending belongs to
// code that has not landed yet: its cases are counted as skipped. A name that is neither
// registered nor pending fails its cases, so a typo in a file never passes quietly.
//
// Adding a function is one line in Evaluators.cpp, for example
//   reg.Add("ProdStep", [](VectorInputs& in) {
//       return VectorResult::Int(ProductionInfo::GetStep(in.IntList(0), in.Int(1))); });
// (and removing its AddPending line).
#include <functional>
#include <map>
#include <set>
#include <string>

#include "tools/vectors/VectorInputs.h"
#include "tools/vectors/VectorResult.h"

namespace vectors {

using Evaluator = std::function<VectorResult(VectorInputs&)>;

class VectorRegistry {
public:
    // Registers (or replaces) the evaluator of `name`; it is no longer pending.
    void Add(const std::string& name, Evaluator fn);
    // Marks `name` as known but not implemented yet, unless it has an evaluator.
    void AddPending(const std::string& name);

    const Evaluator* Find(const std::string& name) const;
    bool IsPending(const std::string& name) const;

private:
    std::map<std::string, Evaluator> evaluators_;
    std::set<std::string> pending_;
};

// Registers every function of the game's reference cases (defined in Evaluators.cpp).
void RegisterEvaluators(VectorRegistry& reg);
// The Parse* functions, read through the table cell readers (TableReaderEvaluators.cpp).
void RegisterTableReaderEvaluators(VectorRegistry& reg);
// The economy model's functions (defined in EconomyEvaluators.cpp), called by it.
void RegisterEconomyEvaluators(VectorRegistry& reg);

}  // namespace vectors
