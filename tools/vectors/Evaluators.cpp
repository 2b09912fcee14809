/*
 * Registers the evaluators that turn a reference case's inputs into a result by calling the
 * number, text, time and layout functions. RegisterEvaluators is the entry point and also pulls in
 * the table reader and economy groups, so one call fills the registry. Each evaluator wraps its
 * answer in the result kind that decides how it is compared.
 */
#include "engine/text/Format.h"
#include "engine/text/NumberParse.h"
#include "engine/text/NumberText.h"
#include "engine/text/TimeText.h"
#include "framework/AcNumMgr.h"
#include "framework/ToolMgr.h"
#include "tools/vectors/VectorRegistry.h"

namespace vectors {
namespace {

// "text|U<k>": the number part and the unit index of a shortened amount.
std::string WithUnitIndex(std::string text, int k) {
    // For example, "1.25" with index 2 becomes "1.25|U2", so one string comparison checks both
    // parts.
    return text + "|U" + std::to_string(k);
}

}  // namespace

void RegisterEvaluators(VectorRegistry& reg) {
    using R = VectorResult;
    using In = VectorInputs;
    namespace t = eng::text;

    // Big-number texts.
    reg.Add("ACNum", [](In& in) {
        in.Expect(3);
        std::string s;
        // The call appends the digits to s and returns the unit index. It stays a statement of its
        // own because s must be filled before it is copied into the result, and C++ does not fix
        // the order in which arguments are evaluated.
        const int k = AcNumMgr::AppendACNumNumber(s, in.Double(0), in.Bool(1), in.Int(2));
        return R::String(WithUnitIndex(s, k));
    });
    reg.Add("ACNumToRound", [](In& in) {
        in.Expect(2);
        std::string s;
        const int k = AcNumMgr::AppendACNumToRoundNumber(s, in.Double(0), in.Int(1));
        return R::String(WithUnitIndex(s, k));
    });

    // Default texts; the parsers are read through the table readers.
    RegisterTableReaderEvaluators(reg);
    reg.Add("CoinText", [](In& in) {
        in.Expect(1);
        return R::String(t::DoubleToString(in.Double(0)));
    });
    reg.Add("FloatToString", [](In& in) {
        in.Expect(1);
        return R::String(t::FloatToString(in.Float(0)));
    });
    reg.Add("FloatFormat", [](In& in) {
        in.Expect(1);
        // Goes through the placeholder formatter, whereas FloatToString above is called directly.
        return R::String(t::Format("{0}", {in.Float(0)}));
    });
    reg.Add("RoundEven", [](In& in) {
        in.Expect(1);
        return R::Double(t::RoundEven(in.Double(0)));
    });
    reg.Add("Format", [](In& in) {
        // Input 0 is the format string and the arguments start at input 1. Their number varies by
        // case, so no count is stated.
        const std::vector<t::FormatArg> args = in.Args(1);
        return R::String(t::Format(in.Str(0), args));
    });

    // Time texts and layout.
    reg.Add("GetTimeDesc", [](In& in) {
        in.Expect(2);
        return R::String(ToolMgr::GetTimeDesc(in.Float(0), in.Bool(1)));
    });
    reg.Add("TimeSpanMmSs", [](In& in) {
        in.Expect(1);
        return R::String(t::TimeSpanMmSs(in.Double(0)));
    });
    reg.Add("GetLayoutHorizontal", [](In& in) {
        in.Expect(2);
        return R::FloatList(ToolMgr::GetLayoutHorizontal(in.Int(0), in.Float(1)));
    });

    // Production prices and pay, the income estimate and the offline payout.
    RegisterEconomyEvaluators(reg);
}

}  // namespace vectors
