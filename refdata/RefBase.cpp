/*
 * Reads typed values from the cells of the row being loaded. LoadByLine selects the row and its
 * line number, the readers then look cells up by column name, and ClearData drops the row, so
 * reading belongs between those two calls. A missing column or an unreadable cell is logged,
 * whereas an empty cell quietly gives zero, false or an empty text. The Parse...Value functions
 * take a bare text instead and return an empty optional on failure.
 */
#include "refdata/RefBase.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/text/NumberParse.h"

namespace {

// Length of the Unicode white-space character encoded at the start of `s`, or 0.
size_t LeadingSpace(std::string_view s) {
    // Plain char may be signed, and then a byte such as 0xC2 would compare as negative and never
    // match.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.empty()) return 0;
    const unsigned char c = b(0);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && s.size() >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    // The one-byte and two-byte forms are settled above; the tests below all read three bytes.
    if (s.size() < 3) return 0;
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && b(1) == 0x80 &&
        ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return 3;                                             // U+2000..200A, 2028, 2029, 202F
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
    return 0;
}

// Length of the Unicode white-space character encoded at the end of `s`, or 0.
size_t TrailingSpace(std::string_view s) {
    // The match must fill the whole tail. For E3 80 80 the tails of one and two bytes give 0 and
    // the third gives 3; for " ab" the three-byte tail gives 1, which is no match.
    for (size_t n = 1; n <= 3 && n <= s.size(); ++n) {
        const std::string_view tail = s.substr(s.size() - n);
        if (LeadingSpace(tail) == n) return n;
    }
    return 0;
}

}  // namespace

// The result is a view into the caller's text and lives no longer than it. A text of blanks only
// ends up empty, where both helpers return 0 and the loops stop.
std::string_view RefBase::Trim(std::string_view text) {
    while (size_t n = LeadingSpace(text)) text.remove_prefix(n);
    while (size_t n = TrailingSpace(text)) text.remove_suffix(n);
    return text;
}

// Adds to `out` without clearing it. Pieces that cannot be read are left out without a log, so
// "1,x,3" adds 1 and 3 and positions may shift.
void RefBase::AppendCommaInts(std::string_view text, std::vector<int>& out) {
    out.reserve(out.size() + static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    size_t start = 0;
    // With <= the piece after a final comma, or an empty text, is still tried once; the last piece
    // sets start to size + 1 and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        int32_t v = 0;
        if (eng::text::ParseInt32(text.substr(start, end - start), v)) out.push_back(v);
        start = end + 1;
    }
}

// Must run before any reader, since cells are looked up in s_lineValue and error texts quote
// `line`. This base step cannot fail.
bool RefBase::LoadByLine(const TableInfo::Row& _value, int _line) {
    s_lineValue = _value;
    line = _line;
    return true;
}

// The table loader calls this whether the row was read, refused or threw. `line` keeps its value.
void RefBase::ClearData() {
    s_lineValue = TableInfo::Row();
}

void RefBase::LogCellError(std::string_view key, std::string_view cellText) {
    const eng::text::FormatArg args[] = {GetClassName(), line, key, cellText};
    eng::Log::Error(eng::text::Format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", args));
}

// Null means the lookup by column name failed, which is logged here with an empty cell text. An
// empty cell is returned as it is, for the caller to judge.
const std::string_view* RefBase::CellOrLog(std::string_view key) {
    const std::string_view* cell = s_lineValue.Cell(key);
    if (!cell) LogCellError(key, {});
    return cell;
}

// The game's tables hold whole prices and counts; an unreadable number in them is almost
// always a typing error that would silently become 0, so it is logged like a bad boolean.
bool RefBase::TryGetInt(std::string_view key, int& out) {
    // Set before any early return, because GetInt passes an uninitialised variable and returns it
    // whatever the outcome.
    out = 0;
    const std::string_view* cell = CellOrLog(key);
    // An empty cell is a permitted way to leave a number out: false, but no second log.
    if (!cell || cell->empty()) return false;
    int32_t v = 0;
    if (!eng::text::ParseInt32(*cell, v)) {
        LogCellError(key, *cell);
        return false;
    }
    out = v;
    return true;
}

// False covers a missing column, an empty cell and a bad number; of these only the empty cell goes
// unlogged.
bool RefBase::TryGetLong(std::string_view key, int64_t& out) {
    out = 0;
    const std::string_view* cell = CellOrLog(key);
    if (!cell || cell->empty()) return false;
    if (!eng::text::ParseInt64(*cell, out)) {
        LogCellError(key, *cell);
        return false;
    }
    return true;
}

bool RefBase::TryGetFloat(std::string_view key, float& out) {
    out = 0;
    const std::string_view* cell = CellOrLog(key);
    if (!cell || cell->empty()) return false;
    if (!eng::text::ParseFloat(*cell, out)) {
        LogCellError(key, *cell);
        return false;
    }
    return true;
}

bool RefBase::TryGetDouble(std::string_view key, double& out) {
    out = 0;
    const std::string_view* cell = CellOrLog(key);
    if (!cell || cell->empty()) return false;
    if (!eng::text::ParseDouble(*cell, out)) {
        LogCellError(key, *cell);
        return false;
    }
    return true;
}

bool RefBase::TryGetBool(std::string_view key, bool& out) {
    out = false;
    const std::string_view* cell = CellOrLog(key);
    if (!cell || cell->empty()) return false;
    if (!eng::text::ParseBool(*cell, out)) {
        LogCellError(key, *cell);
        return false;
    }
    return true;
}

// A 0 here may come from the cell or from a failed read; use TryGetInt where the difference
// matters.
int RefBase::GetInt(std::string_view key) {
    int v;
    TryGetInt(key, v);
    return v;
}

int64_t RefBase::GetLong(std::string_view key) {
    int64_t v;
    TryGetLong(key, v);
    return v;
}

float RefBase::GetFloat(std::string_view key) {
    float v;
    TryGetFloat(key, v);
    return v;
}

double RefBase::GetDouble(std::string_view key) {
    double v;
    TryGetDouble(key, v);
    return v;
}

bool RefBase::GetBool(std::string_view key) {
    bool v;
    TryGetBool(key, v);
    return v;
}

// Returns an owned copy, so the text outlives the table it came from.
std::string RefBase::GetString(std::string_view key) {
    const std::string_view* cell = CellOrLog(key);
    return cell ? std::string(*cell) : std::string();
}

// Every failure gives 0, whether or not the enumeration declares a value 0.
int RefBase::GetEnumValue(std::string_view key, const EnumDesc& desc) {
    const std::string_view* cell = CellOrLog(key);
    if (cell && cell->empty()) return 0;
    const std::string_view text = cell ? *cell : std::string_view();
    int v = 0;
    // A missing column arrives here with a null cell and is logged twice: by CellOrLog and by the
    // text below, which adds the enumeration's name.
    if (cell && desc.Parse(text, v)) return v;
    const eng::text::FormatArg args[] = {key, desc.typeName, text};
    eng::Log::Error(
        eng::text::Format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", args));
    return 0;
}

void RefBase::LogParseFailure(std::string_view type, std::string_view text, std::string_view why) {
    const eng::text::FormatArg args[] = {type, text, why};
    eng::Log::Error(eng::text::Format("ParseValue type:{0}, value:{1}, failed: {2}", args));
}

// `pattern` gets one argument, so {0} is the only placeholder it can fill.
void RefBase::LogListError(const char* pattern, std::string_view orgi) {
    const eng::text::FormatArg args[] = {orgi};
    eng::Log::Error(eng::text::Format(pattern, args));
}

// The empty optional keeps a bad text apart from a real 0. Unlike in TryGetInt, an empty text is
// not passed over but goes to the parser.
std::optional<int> RefBase::ParseIntValue(std::string_view v) {
    int32_t out = 0;
    if (eng::text::ParseInt32(v, out)) return out;
    LogParseFailure("int", v, "not a decimal integer in range");
    return std::nullopt;
}

std::optional<int64_t> RefBase::ParseLongValue(std::string_view v) {
    int64_t out = 0;
    if (eng::text::ParseInt64(v, out)) return out;
    LogParseFailure("long", v, "not a decimal integer in range");
    return std::nullopt;
}

std::optional<float> RefBase::ParseFloatValue(std::string_view v) {
    float out = 0;
    if (eng::text::ParseFloat(v, out)) return out;
    LogParseFailure("float", v, "not a number in range");
    return std::nullopt;
}

std::optional<double> RefBase::ParseDoubleValue(std::string_view v) {
    double out = 0;
    if (eng::text::ParseDouble(v, out)) return out;
    LogParseFailure("double", v, "not a number in range");
    return std::nullopt;
}

// A text read as false gives an optional that holds false, so callers must test has_value() before
// the value.
std::optional<bool> RefBase::ParseBoolValue(std::string_view v) {
    bool out = false;
    if (eng::text::ParseBool(v, out)) return out;
    LogParseFailure("bool", v, "not True or False");
    return std::nullopt;
}
