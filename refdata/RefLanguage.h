#pragma once
// One text of the language table "refdata/language": the English text, which is also the
// key, and its translations. GetValue gives a key's text in the current language
// (LanguageMgr::CurLang), with "\n" (backslash, n) turned into a line break; a key that is
// not in the table, or whose cell for the language is empty, shows as the key itself.
// Rows are read once at start-up into cacheMap and never changed.
#include <span>
#include <string>
#include <string_view>

#include "engine/text/FormatArg.h"
#include "refdata/RefBase.h"
#include "refdata/RefMap.h"

class RefLanguage : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefLanguage";
    // The columns in table order; Key is English.
    enum Column {
        kKey,
        kCN,
        kDE,
        kES,
        kFR,
        kID,
        kIT,
        kJA,
        kKO,
        kPT,
        kRU,
        kTH,
        kTR,
        kVI,
        kZH_TW,
        kColumnCount
    };
    static constexpr std::string_view kColumnNames[kColumnCount] = {
        "Key", "CN", "DE", "ES", "FR", "ID", "IT",   "JA",
        "KO",  "PT", "RU", "TH", "TR", "VI", "ZH_TW"};

    std::string Key, CN, DE, ES, FR, ID, IT, JA, KO, PT, RU, TH, TR, VI, ZH_TW;

    static RefMap<std::string, RefLanguage> cacheMap;

    // The column that holds the texts of system-language `code` (Key for English and for
    // every language without a column).
    static Column ColumnOf(int code);

    // The text of `_key` in the current language: empty for an empty key, the key itself
    // when it has no row or an empty cell. The view points into the table, or is `_key`.
    static std::string_view GetValueView(std::string_view _key);
    static std::string GetValue(std::string_view _key) { return std::string(GetValueView(_key)); }
    // GetValue formatted with `_obj` ("{0}", "{1}", ...); unformatted when `_obj` is empty.
    static std::string GetValueParam(std::string_view _key,
                                     std::span<const eng::text::FormatArg> _obj);
    // The same, appended to `out` (allocates only when `out` must grow).
    static void AppendValueParam(std::string& out, std::string_view _key,
                                 std::span<const eng::text::FormatArg> _obj);

    // The cell of `column` with line breaks converted (empty when the cell is empty).
    std::string_view Text(Column column) const;

    // A language made while the game runs instead of read from a column (the long
    // pseudo-language of the layout checks): from now on, while the current language is
    // `code`, every row shows what `make` gave for its English text (line breaks converted).
    // `code` should be one the table has no column for. A negative code turns it off.
    static void SetRuntimeLanguage(int code, std::string (*make)(std::string_view english));
    static int RuntimeLanguage() { return runtimeCode_; }

    std::string_view GetFirstKeyName() const override { return "Key"; }
    std::string_view GetClassName() const override { return kClassName; }
    bool LoadByLine(const TableInfo::Row& _value, int _line) override;

private:
    std::string& Field(Column column);
    const std::string& Field(Column column) const {
        return const_cast<RefLanguage*>(this)->Field(column);
    }

    // Cells with "\n" converted to line breaks; only those that contain one are stored.
    std::string converted_[kColumnCount];
    bool hasConverted_[kColumnCount] = {};
    // This row's text in the runtime language, when one is set.
    std::string runtime_;
    static int runtimeCode_;
};
