/*
 * Reduces a system locale to the short language code the game uses. The language is cut off at the
 * first separator, checked and lowercased, and for everything but Chinese that already gives the
 * answer. For Chinese the remaining parts and the country are scanned, and a script found there
 * outranks any region.
 */
#include "engine/platform/LanguageCode.h"

#include <cctype>

namespace eng {

namespace {

std::string Lower(std::string_view s) {
    std::string out;
    // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 can
    // be.
    for (char c : s) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool AllLetters(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

}  // namespace

std::string LanguageCodeFromLocale(std::string_view language, std::string_view country) {
    // Split "ll-Ssss-CC" / "ll_CC" when everything came in one string.
    std::string_view lang = language;
    std::string_view rest;
    const size_t sep = lang.find_first_of("-_");
    if (sep != std::string_view::npos) {
        rest = lang.substr(sep + 1);
        lang = lang.substr(0, sep);
    }
    // The separator search can hit the hyphen of an encoding: "en.UTF-8" leaves "en.UTF" here, and
    // this cut makes it "en".
    const size_t dot = lang.find_first_of(".@");  // "en_US.UTF-8", "sr@latin"
    if (dot != std::string_view::npos) lang = lang.substr(0, dot);
    // Locales such as "C" (one letter) and "POSIX" (five) fail the length test and give "en".
    if (lang.size() < 2 || lang.size() > 3 || !AllLetters(lang)) return "en";
    std::string code = Lower(lang);
    if (code == "in") return "id";
    if (code != "zh") return code;

    // An explicit script decides ("zh-Hans-HK" is simplified); otherwise the region does.
    int script = 0;  // 1 simplified, 2 traditional
    bool traditionalRegion = false;
    auto consider = [&](std::string_view part) {
        const size_t cut = part.find_first_of(".@");
        if (cut != std::string_view::npos) part = part.substr(0, cut);
        const std::string p = Lower(part);
        if (p == "hans")
            script = 1;
        else if (p == "hant")
            script = 2;
        else if (p == "tw" || p == "hk" || p == "mo")
            traditionalRegion = true;
    };
    // "zh_TW.UTF-8" arrives here as "TW.UTF-8": the first part "TW.UTF" is trimmed to "tw" and
    // marks a traditional region, and the second part "8" matches nothing.
    while (!rest.empty()) {
        const size_t s = rest.find_first_of("-_");
        consider(rest.substr(0, s));
        if (s == std::string_view::npos) break;
        rest = rest.substr(s + 1);
    }
    consider(country);
    const bool traditional = script == 2 || (script == 0 && traditionalRegion);
    return traditional ? "zh-Hant" : "zh-Hans";
}

}  // namespace eng
