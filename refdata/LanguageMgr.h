#pragma once
// Chooses and holds the current language of the texts. Init (first of the managers at
// start-up) fills languageDic with the fifteen languages the game has texts for and takes
// the language saved under "CurLanguage", or on a first run the device's system language
// (Chinese without a script counts as simplified; a language without texts is English).
// Setting CurLang saves the code and sends LangChange, so every bound label rewrites itself.
// Language codes are the platform's system-language codes (SystemLanguage).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/Singleton.h"
#include "refdata/SystemLanguage.h"

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    static constexpr std::string_view CUR_LANGUAGE_KEY = "CurLanguage";

    // Fills languageDic and chooses the language from the save or from the device.
    void Init();
    // The same with a given system language instead of the device's (tests, tools).
    void InitWithSystemLanguage(int systemLanguage);
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

    int CurLang() const { return curLang; }
    // Stores `value`, saves it under "CurLanguage" and sends LangChange (no arguments).
    void SetCurLang(int value);
    void SwitchLanguage(int language) { SetCurLang(language); }

    // Whether the game has texts in `code` (a key of languageDic).
    bool HasLanguage(int code) const;
    // The language's own name ("Deutsch"), or an empty view.
    std::string_view LanguageName(int code) const;

    // The languages with texts, in menu order: code and the language's own name.
    std::vector<std::pair<int, std::string>> languageDic;

private:
    int curLang = static_cast<int>(SystemLanguage::English);
};
