/*
 * Turns a command-line choice, an environment locale or the platform's language into one
 * system-language code. Device picks the source and hands its text to FromTag, which takes a
 * number as it is or reduces a locale to a short code and looks that up in a fixed table.
 * DeclareOption adds the option that Device later reads from the running app's configuration.
 */
#include "refdata/SystemLanguage.h"

#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/LanguageCode.h"
#include "engine/text/NumberParse.h"

namespace {

// Several codes may share a language: no, nb and nn all give Norwegian. No entry gives plain
// Chinese, so FromTag returns that value only for the number 6.
struct CodeEntry {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639 codes (as the platform's locale mapping writes them) to system-language codes.
constexpr CodeEntry kCodes[] = {
    {"af", SystemLanguage::Afrikaans},
    {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},
    {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
    {"zh-Hans", SystemLanguage::ChineseSimplified},
    {"zh-Hant", SystemLanguage::ChineseTraditional},
};

// Trims spaces and tabs only. The result is a view into the caller's text and must not outlive it.
std::string_view Blank(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A variable that is set but empty counts as unset, so an empty LC_ALL lets LC_MESSAGES decide.
// The text returned belongs to the environment, not to the caller.
const char* FirstSetEnv(std::initializer_list<const char*> names) {
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v) return v;
    }
    return nullptr;
}

}  // namespace

SystemLanguage SystemLanguageInfo::FromTag(std::string_view tag) {
    tag = Blank(tag);
    int32_t number = 0;
    if (eng::text::ParseInt32(tag, number)) {
        // Keeps the cast within the declared values: 42 passes and is Unknown itself, while -1 and
        // 43 are turned into Unknown here.
        if (number < 0 || number > static_cast<int>(SystemLanguage::Unknown))
            return SystemLanguage::Unknown;
        return static_cast<SystemLanguage>(number);
    }
    // A tag of blanks only ends here too, because it was trimmed above.
    if (tag.empty()) return SystemLanguage::English;
    const std::string code = eng::LanguageCodeFromLocale(tag);
    // The match is exact, case included, so it relies on LanguageCodeFromLocale to spell codes as
    // the table does, "zh-Hans" for example.
    for (const CodeEntry& e : kCodes) {
        if (e.code == code) return e.language;
    }
    return SystemLanguage::Unknown;
}

void SystemLanguageInfo::DeclareOption(eng::AppConfig& config) {
    // Makes a repeated call harmless: an option already listed under this name is kept and no
    // second one is added.
    for (const eng::AppConfig::ExtraOption& o : config.extras) {
        if (o.name == kOptionName) return;
    }
    eng::AppConfig::ExtraOption opt;
    opt.name = std::string(kOptionName);
    opt.help = "system language: a code such as fr, zh-Hans, pt_BR or the number 40";
    opt.valueName = "CODE";
    config.extras.push_back(std::move(opt));
}

SystemLanguage SystemLanguageInfo::Device() {
    eng::App* app = eng::App::Instance();
    if (!app) return SystemLanguage::English;
    // A given option decides alone. Even when its value is not understood, Unknown is returned and
    // neither the environment nor the platform is asked.
    if (app->config().ExtraGiven(kOptionName)) {
        const std::string& value = app->config().Extra(kOptionName);
        const SystemLanguage lang = FromTag(value);
        if (lang == SystemLanguage::Unknown) {
            eng::Log::Warningf(
                "--lang: '{}' is not a language code (such as fr, zh-Hans, pt_BR or a number "
                "from 0 to 41); the system language is unknown, so the game uses its default",
                value);
        } else {
            eng::Log::Infof("System language from --lang {}: {}", value, static_cast<int>(lang));
        }
        return lang;
    }
    // With none of the three variables set, a headless run falls through to the platform's
    // language as well.
    if (app->config().headless) {
        if (const char* locale = FirstSetEnv({"LC_ALL", "LC_MESSAGES", "LANG"}))
            return FromTag(locale);
    }
    return FromTag(app->platform().systemLanguage());
}
