/*
 * Feeds short tab-separated case texts to CheckText and checks the passed, failed and skipped
 * counts and the report's wording. A case line holds a function name, its inputs and, last, the
 * expected value. RunCases builds a new registry of trivial evaluators on each call, so nothing
 * carries over between cases; the last two tests fill registries of their own.
 */
#include "tools/vectors/VectorChecker.h"

#include <limits>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using vectors::CheckText;
using vectors::VectorInputs;
using vectors::VectorRegistry;
using vectors::VectorResult;

// A registry of tiny evaluators whose results are known without any game code.
VectorRegistry TestRegistry() {
    VectorRegistry reg;
    reg.Add("Echo", [](VectorInputs& in) {
        // A case with another number of inputs counts as failed: "Echo 1 2 3" has two inputs
        // before its expected value.
        in.Expect(1);
        return VectorResult::Double(in.Double(0));
    });
    reg.Add("EchoF", [](VectorInputs& in) {
        in.Expect(1);
        return VectorResult::Float(in.Float(0));
    });
    // Negating 0 gives -0, a value that differs from 0 only in its sign bit.
    reg.Add("Neg", [](VectorInputs& in) {
        in.Expect(1);
        return VectorResult::Double(-in.Double(0));
    });
    reg.Add("Fail", [](VectorInputs&) { return VectorResult::Failed(); });
    reg.Add("Str", [](VectorInputs& in) {
        in.Expect(1);
        return VectorResult::String(in.Str(0));
    });
    reg.Add("List", [](VectorInputs& in) {
        in.Expect(1);
        return VectorResult::FloatList(in.FloatList(0));
    });
    // Has a name but no evaluator, so its cases count as skipped, not failed.
    reg.AddPending("Later");
    return reg;
}

vectors::CheckSummary RunCases(const std::string& text, std::string* report = nullptr) {
    std::ostringstream out;
    const auto s = CheckText(text, TestRegistry(), out);
    if (report) *report = out.str();
    return s;
}

TEST(VectorChecker, DoublesCompareBitForBit) {
    // The long decimal is the exact value of the double nearest 0.1, so both texts read to the
    // same bits.
    EXPECT_EQ(
        RunCases("Echo\t0.1\t0.1000000000000000055511151231257827021181583404541015625\n").passed,
        1);
    // This text reads to the next double above 0.1; one bit step is enough to fail.
    EXPECT_EQ(RunCases("Echo\t0.1\t0.10000000000000002\n").failed, 1);
    // With == the two zeros would be equal and NaN would differ from itself; comparing bits
    // reverses both.
    EXPECT_EQ(RunCases("Neg\t0\t-0\n").passed, 1);
    EXPECT_EQ(RunCases("Neg\t0\t0\n").failed, 1);
    EXPECT_EQ(RunCases("Echo\tNaN\tNaN\n").passed, 1);
    EXPECT_EQ(RunCases("Echo\tInfinity\t-Infinity\n").failed, 1);
}

TEST(VectorChecker, FloatsAreReadAsFloats) {
    // Floats near 0.1 lie about 7.5e-9 apart, so 0.100000001 rounds to the same float as 0.1,
    // while 0.10000001 rounds to the next one.
    EXPECT_EQ(RunCases("EchoF\t0.1\t0.100000001\n").passed, 1);
    EXPECT_EQ(RunCases("EchoF\t0.1\t0.10000001\n").failed, 1);
    EXPECT_EQ(RunCases("List\t[-0.375,0.375]\t[-0.375,0.375]\n").passed, 1);
    EXPECT_EQ(RunCases("List\t[-0.375,0.375]\t[-0.375]\n").failed, 1);
    EXPECT_EQ(RunCases("List\t[]\t[]\n").passed, 1);
}

TEST(VectorChecker, FailMatchesOnlyFail) {
    EXPECT_EQ(RunCases("Fail\tFAIL\n").passed, 1);
    EXPECT_EQ(RunCases("Fail\t0\n").failed, 1);
    EXPECT_EQ(RunCases("Echo\t0\tFAIL\n").failed, 1);
    // The quotes make this input a string, which must not match the bare FAIL marker.
    EXPECT_EQ(RunCases("Str\t\"FAIL\"\tFAIL\n").failed, 1);
}

TEST(VectorChecker, CountsSkippedUnknownAndBrokenCases) {
    std::string report;
    const auto s = RunCases(
        "Later\t1\t2\n\nNope\t1\t2\nEcho\t\"x\"\t1\nEcho\t1\t2\t3\nEcho\t[1\t1\n"
        "Str\t\"a\"\t\"a\"\r\n",
        &report);
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.failed, 4);
    EXPECT_EQ(s.passed, 1);
    EXPECT_NE(report.find("line 3: unknown function Nope"), std::string::npos) << report;
    EXPECT_NE(report.find("line 4"), std::string::npos);
    EXPECT_NE(report.find("line 5"), std::string::npos);
    EXPECT_NE(report.find("line 6: cannot read"), std::string::npos);
}

TEST(VectorChecker, AFailureShowsInputsExpectedAndGot) {
    std::string report;
    RunCases("Str\t\"a\\tb\"\t\"c\"\n", &report);
    EXPECT_EQ(report, "line 1: Str \"a\\tb\": expected \"c\", got \"a\\tb\"\n");
}

TEST(VectorChecker, AddingAnEvaluatorEndsThePendingState) {
    VectorRegistry reg;
    reg.AddPending("Later");
    EXPECT_TRUE(reg.IsPending("Later"));
    reg.Add("Later", [](VectorInputs&) { return VectorResult::Int(2); });
    EXPECT_FALSE(reg.IsPending("Later"));
    // Marking a name as pending after it has an evaluator changes nothing, so the order of
    // registration doesn't matter.
    reg.AddPending("Later");
    EXPECT_FALSE(reg.IsPending("Later"));
    std::ostringstream out;
    EXPECT_EQ(CheckText("Later\t1\t2\n", reg, out).passed, 1);
}

TEST(VectorChecker, TheGameRegistryKnowsEveryFunctionOfTheReferenceFile) {
    VectorRegistry reg;
    vectors::RegisterEvaluators(reg);
    for (const char* name :
         {"ACNum", "ACNumToRound", "CoinText", "ParseDouble", "ParseDoubleDefault", "ParseFloat",
          "ParseInt", "ParseBool", "FloatFormat", "FloatToString", "RoundEven", "GetTimeDesc",
          "TimeSpanMmSs", "GetLayoutHorizontal", "Format"}) {
        EXPECT_NE(reg.Find(name), nullptr) << name;
    }
    // These names may be pending or evaluated, so the check still holds once one gains its
    // evaluator.
    for (const char* name :
         {"ProdStep", "ProdGain", "ProdUnlockCost", "ProdUpgradeCost", "ProdStepProgress",
          "IncomeEstimate", "OfflineReward", "OfflineRewardEnough"}) {
        EXPECT_TRUE(reg.Find(name) != nullptr || reg.IsPending(name)) << name;
    }
}

}  // namespace
