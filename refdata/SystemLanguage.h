#pragma once
// The platform's system-language codes (the numbers saved under "CurLanguage") and the one
// place where device locales and command-line choices become such a code.
#include <string_view>

namespace eng {
struct AppConfig;
}

enum class SystemLanguage : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

class SystemLanguageInfo {
public:
    // The name of the command-line option that picks the system language ("--lang CODE").
    static constexpr std::string_view kOptionName = "lang";

    // The code of a language choice: a decimal system-language code ("40"), or a locale or
    // language tag in any case with "-" or "_" ("fr", "zh-Hans", "zh_TW", "pt_BR.UTF-8",
    // "in" for Indonesian). Chinese is simplified unless the script is Hant or the region is
    // Taiwan, Hong Kong or Macau. "C", "POSIX" and empty texts are English; a language the
    // platform has no code for is Unknown. Numbers outside 0..42 are Unknown.
    static SystemLanguage FromTag(std::string_view tag);

    // Declares "--lang CODE" on `config` (before it parses the command line).
    static void DeclareOption(eng::AppConfig& config);

    // The language of this run: the "--lang" option of the running app when given; else,
    // headless, the environment's locale (LC_ALL, LC_MESSAGES, LANG, the first one set);
    // else the platform's system language. English when there is no app.
    static SystemLanguage Device();
};
