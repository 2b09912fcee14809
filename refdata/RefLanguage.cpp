/*
 * Turns a text key into the text for the current language. LoadByLine stores a row's cells and
 * keeps a second copy of those that need line breaks converted; Text picks between the two.
 * GetValueView tries the runtime text, then the current language's column, then the key itself,
 * and the formatting methods build on its result. SetRuntimeLanguage fills only rows already in
 * cacheMap, so it has to follow the table load.
 */
#include "refdata/RefLanguage.h"

#include "engine/text/Format.h"
#include "refdata/LanguageMgr.h"

RefMap<std::string, RefLanguage> RefLanguage::cacheMap;
int RefLanguage::runtimeCode_ = -1;

void RefLanguage::SetRuntimeLanguage(int code, std::string (*make)(std::string_view english)) {
    // A null make forces the code to -1, so the loop below clears runtime_ instead of calling it.
    runtimeCode_ = make ? code : -1;
    for (size_t i = 0; i < cacheMap.size(); ++i) {
        // ValueAt gives const access only; the cast is allowed because the map owns its rows as
        // non-const objects. Assigning runtime_ invalidates views that GetValueView took from it
        // earlier.
        auto& row = const_cast<RefLanguage&>(cacheMap.ValueAt(i));
        row.runtime_ = runtimeCode_ >= 0 ? make(row.Text(kKey)) : std::string();
    }
}

RefLanguage::Column RefLanguage::ColumnOf(int code) {
    switch (static_cast<SystemLanguage>(code)) {
        case SystemLanguage::ChineseSimplified:
            return kCN;
        case SystemLanguage::ChineseTraditional:
            return kZH_TW;
        case SystemLanguage::German:
            return kDE;
        case SystemLanguage::Spanish:
            return kES;
        case SystemLanguage::French:
            return kFR;
        case SystemLanguage::Indonesian:
            return kID;
        case SystemLanguage::Italian:
            return kIT;
        case SystemLanguage::Japanese:
            return kJA;
        case SystemLanguage::Korean:
            return kKO;
        case SystemLanguage::Portuguese:
            return kPT;
        case SystemLanguage::Russian:
            return kRU;
        case SystemLanguage::Thai:
            return kTH;
        case SystemLanguage::Turkish:
            return kTR;
        case SystemLanguage::Vietnamese:
            return kVI;
        default:
            return kKey;
    }
}

std::string_view RefLanguage::GetValueView(std::string_view _key) {
    if (_key.empty()) return {};
    const RefLanguage* row = cacheMap.Find(_key);
    if (!row) return _key;
    const int lang = LanguageMgr::Instance().CurLang();
    // A row stored after SetRuntimeLanguage ran has an empty runtime_ and falls through to its
    // column.
    if (lang == runtimeCode_ && !row->runtime_.empty()) return row->runtime_;
    const std::string_view text = row->Text(ColumnOf(lang));
    return text.empty() ? _key : text;
}

std::string RefLanguage::GetValueParam(std::string_view _key,
                                       std::span<const eng::text::FormatArg> _obj) {
    std::string out;
    AppendValueParam(out, _key, _obj);
    return out;
}

void RefLanguage::AppendValueParam(std::string& out, std::string_view _key,
                                   std::span<const eng::text::FormatArg> _obj) {
    const std::string_view text = GetValueView(_key);
    if (_obj.empty()) {
        out.append(text);
        return;
    }
    eng::text::AppendFormat(out, text, _obj);
}

std::string_view RefLanguage::Text(Column column) const {
    // kColumnCount is a valid enum value but no column; it would index past the arrays.
    if (column < 0 || column >= kColumnCount) return {};
    return hasConverted_[column] ? std::string_view(converted_[column])
                                 : std::string_view(Field(column));
}

std::string& RefLanguage::Field(Column column) {
    // The order must match Column, because the enum value is the index: kZH_TW is 14 and picks the
    // last entry.
    std::string* fields[kColumnCount] = {&Key, &CN, &DE, &ES, &FR, &ID, &IT,   &JA,
                                         &KO,  &PT, &RU, &TH, &TR, &VI, &ZH_TW};
    return *fields[column];
}

bool RefLanguage::LoadByLine(const TableInfo::Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    for (int c = 0; c < kColumnCount; ++c) {
        std::string& cell = Field(static_cast<Column>(c));
        cell = GetString(kColumnNames[c]);
        // The table cannot hold a line feed, so "\n" stands for one; converting once here
        // keeps lookups free of work and allocation.
        if (cell.find("\\n") == std::string::npos) continue;
        std::string& shown = converted_[c];
        shown.reserve(cell.size());
        for (size_t i = 0; i < cell.size(); ++i) {
            // The four characters A, backslash, n, B become three. A backslash that ends the cell
            // has no partner and is copied as it is.
            if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
                shown.push_back('\n');
                ++i;
            } else {
                shown.push_back(cell[i]);
            }
        }
        hasConverted_[c] = true;
    }
    return true;
}
