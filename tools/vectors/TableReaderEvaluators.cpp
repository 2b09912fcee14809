// The number and boolean texts of the reference cases, read the way the game reads table
// cells: the text becomes the cell of a one-row table (exactly as given, not trimmed by the
// table text format) and the row class readers convert it. A case's FAIL is the reader
// reporting a bad cell; the plain reader must then give its default.
#include <string>

#include "refdata/RefBase.h"
#include "refdata/TableInfo.h"
#include "tools/vectors/VectorRegistry.h"

namespace vectors {
namespace {

class CellReader : public RefBase {
public:
    std::string_view GetClassName() const override { return "RefVector"; }

    explicit CellReader(const std::string& cell) {
        const std::string& text = table_.Adopt(cell);
        table_.SetColumns({"Key", "Cell"});
        const std::string_view cells[] = {"1", text};
        table_.AddRow("1", 3, cells, 2);
        RefBase::LoadByLine(table_.row(0), 3);
    }
    ~CellReader() override { ClearData(); }

private:
    TableInfo table_;
};

// The checked reader's outcome, provided the plain reader agrees with it (the value on
// success, the default on failure); a disagreement fails the case with a text of its own.
template <class T, class Try, class Get>
VectorResult Read(VectorInputs& in, Try tryGet, Get get) {
    in.Expect(1);
    CellReader reader(in.Str(0));
    T value{};
    const bool ok = (reader.*tryGet)("Cell", value);
    const T plain = (reader.*get)("Cell");
    const T expectedPlain = ok ? value : T{};
    if (!(plain == expectedPlain) && !(plain != plain && value != value)) {
        return VectorResult::String("plain reader disagrees with the checked one");
    }
    return VectorResult::Parsed(ok, value);
}

}  // namespace

void RegisterTableReaderEvaluators(VectorRegistry& reg) {
    reg.Add("ParseDouble", [](VectorInputs& in) {
        return Read<double>(in, &RefBase::TryGetDouble, &RefBase::GetDouble);
    });
    reg.Add("ParseDoubleDefault", [](VectorInputs& in) {
        return Read<double>(in, &RefBase::TryGetDouble, &RefBase::GetDouble);
    });
    reg.Add("ParseFloat", [](VectorInputs& in) {
        return Read<float>(in, &RefBase::TryGetFloat, &RefBase::GetFloat);
    });
    reg.Add("ParseInt",
            [](VectorInputs& in) { return Read<int>(in, &RefBase::TryGetInt, &RefBase::GetInt); });
    reg.Add("ParseBool", [](VectorInputs& in) {
        return Read<bool>(in, &RefBase::TryGetBool, &RefBase::GetBool);
    });
}

}  // namespace vectors
