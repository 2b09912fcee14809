#include "refdata/LanguageMgr.h"

#include "engine/ui/Text.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "refdata/LangProxy.h"

void LanguageMgr::Init() {
    InitWithSystemLanguage(static_cast<int>(SystemLanguageInfo::Device()));
}

void LanguageMgr::InitWithSystemLanguage(int systemLanguage) {
    using L = SystemLanguage;
    // Labels in templates carry LangProxy by name; the views are built after this.
    LangProxy::RegisterComponent();
    languageDic.clear();
    const std::pair<L, const char*> languages[] = {
        {L::English, "English"},
        {L::ChineseSimplified, "简体中文"},
        {L::ChineseTraditional, "繁體中文"},
        {L::German, "Deutsch"},
        {L::Spanish, "Español"},
        {L::French, "français"},
        {L::Indonesian, "Bahasa Indonesia"},
        {L::Italian, "Italiano"},
        {L::Japanese, "日本語"},
        {L::Korean, "한국인"},
        {L::Portuguese, "português"},
        {L::Russian, "русский"},
        {L::Thai, "ไทย"},
        {L::Turkish, "Türk"},
        {L::Vietnamese, "Tiếng Việt"},
    };
    for (const auto& [code, name] : languages)
        languageDic.emplace_back(static_cast<int>(code), name);

    if (LocalSave::HasKey(CUR_LANGUAGE_KEY)) {
        SetCurLang(LocalSave::GetInt(CUR_LANGUAGE_KEY, static_cast<int>(L::English)));
        return;
    }
    int code = systemLanguage;
    if (code == static_cast<int>(L::Chinese)) code = static_cast<int>(L::ChineseSimplified);
    SetCurLang(HasLanguage(code) ? code : static_cast<int>(L::English));
}

void LanguageMgr::SetCurLang(int value) {
    curLang = value;
    // Labels pick their fonts and line breaking from the text language; it changes before
    // LangChange so that every label rewritten by the message is laid out in the new one.
    eng::Text::SetLanguage(eng::TextLanguageFromSystemCode(value));
    LocalSave::SetInt(CUR_LANGUAGE_KEY, value);
    Send::SendMsg(SendType::LangChange);
}

bool LanguageMgr::HasLanguage(int code) const {
    return !LanguageName(code).empty();
}

std::string_view LanguageMgr::LanguageName(int code) const {
    for (const auto& [c, name] : languageDic) {
        if (c == code) return name;
    }
    return {};
}
