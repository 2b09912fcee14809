/*
 * Checks how a language is picked, stored and used for text lookup. Locale names and command line
 * options become platform language codes, LanguageMgr turns such a code into the current language,
 * and RefLanguage then reads the matching column of a small table. The fixture tests share
 * RefLanguage::cacheMap, the saved "CurLanguage" entry and the LanguageMgr singleton, so the
 * fixture resets them around each test. A language has to be set through LanguageMgr before a
 * lookup, because the singleton carries its value from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/ui/Text.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/SystemLanguage.h"

namespace {

// Codes in the numbering of SystemLanguage. 6 is Chinese without a script, which a first start
// turns into 40. 9 stands for a language that has no column in the test table and so falls back to
// English.
constexpr int kEnglish = 10, kChinese = 6, kSimplified = 40, kTraditional = 41, kFrench = 14,
              kGerman = 15, kDutch = 9, kJapanese = 22;

// Counts LangChange messages.
struct LangChangeCounter {
    // Counts just the messages sent while the object lives. Where a test declares the counter
    // decides which announcements it sees.
    int count = 0;
    void On(std::span<const eng::Value>) { ++count; }
    LangChangeCounter() {
        // The callback points at this object, so the registration must not outlast it; the
        // destructor takes care of that.
        Send::RegisterMsg(SendType::LangChange, BroadcastCallBack(this, &LangChangeCounter::On));
    }
    ~LangChangeCounter() {
        // This callback is built afresh, so the removal relies on two callbacks being equal when
        // object and method are equal.
        Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack(this, &LangChangeCounter::On));
    }
};

// A small language table: one row with line breaks, one with an empty French cell.
class Localisation : public ::testing::Test {
protected:
    void SetUp() override {
        // With saved data gone, InitWithSystemLanguage sees a first start, unless the test itself
        // stores a choice before.
        LocalSave::DeleteAll();
        RefLanguage::cacheMap.Clear();
        // The line "d" is free text and the next one names the columns. Rows may stop early:
        // "Level {0}" has cells for CN and DE alone, and the columns after them read as empty.
        // There is no English column, because the key itself is the English text.
        D2TableMgr::LoadByTable(
            RefLanguage::cacheMap,
            D2TableMgr::LoadTableByText(
                "language",
                "d\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
                "Speed Boost\t速度加成\tTempo-Boost\tTurbo\t\t\t\tスピード\t\t\t\t\t\t\t速度加成\n"
                "Level {0}\t等级 {0}\tStufe {0}\n"
                "Two\\nlines\t两\\n行\tZwei\\nZeilen\n"));
    }
    void TearDown() override {
        RefLanguage::cacheMap.Clear();
        LocalSave::DeleteAll();
        // The singleton outlives the fixture, so it goes back to English for later tests. The
        // second DeleteAll removes whatever this switch may have saved.
        LanguageMgr::Instance().SetCurLang(kEnglish);
        LocalSave::DeleteAll();
    }
    // Built before SetUp runs, so an error count of 0 covers loading the table as well as the
    // lookups.
    eng::LogCapture log;
};

TEST(SystemLanguageInfo, LocaleNamesAndCodesMapToPlatformLanguageCodes) {
    struct Case {
        const char* tag;
        SystemLanguage code;
    };
    using L = SystemLanguage;
    // A script outranks a region: "zh-Hans-HK" is simplified although "zh_HK" is traditional.
    // Anything after '.' or '@' has no effect. Digits are read as a code once blanks are trimmed,
    // so " 6 " stays plain Chinese while the tag "zh" becomes simplified. An empty tag, "C" and
    // "POSIX" mean English, but an unknown tag or a number outside the known codes gives Unknown.
    const Case cases[] = {
        {"fr", L::French},
        {"fr_FR.UTF-8", L::French},
        {"de_DE@euro", L::German},
        {"zh-Hans", L::ChineseSimplified},
        {"zh_CN.UTF-8", L::ChineseSimplified},
        {"zh_SG", L::ChineseSimplified},
        {"zh", L::ChineseSimplified},
        {"zh_TW", L::ChineseTraditional},
        {"zh_HK.UTF-8", L::ChineseTraditional},
        {"zh-Hant", L::ChineseTraditional},
        {"zh-Hans-HK", L::ChineseSimplified},
        {"pt_BR", L::Portuguese},
        {"pt_PT", L::Portuguese},
        {"id", L::Indonesian},
        {"in_ID", L::Indonesian},
        {"ja", L::Japanese},
        {"ko-KR", L::Korean},
        {"th_TH", L::Thai},
        {"tr", L::Turkish},
        {"vi_VN", L::Vietnamese},
        {"ru_RU", L::Russian},
        {"es_MX", L::Spanish},
        {"it", L::Italian},
        {"en_US.UTF-8", L::English},
        {"nl_NL", L::Dutch},
        {"nb_NO", L::Norwegian},
        {"C", L::English},
        {"C.UTF-8", L::English},
        {"POSIX", L::English},
        {"", L::English},
        {"xx", L::Unknown},
        {"40", L::ChineseSimplified},
        {" 6 ", L::Chinese},
        {"10", L::English},
        {"99", L::Unknown},
        {"-1", L::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemLanguageInfo::FromTag(c.tag), c.code) << c.tag;
}

TEST(SystemLanguageInfo, LangOptionOfTheRunningAppWins) {
    eng::AppConfig config;
    SystemLanguageInfo::DeclareOption(config);
    SystemLanguageInfo::DeclareOption(config);  // declaring twice keeps one option
    EXPECT_EQ(config.extras.size(), 1u);
    const char* argv[] = {"game", "--headless", "--lang", "ja"};
    // The options have to be declared before Parse and parsed before the App is built, as Device()
    // finds the value through the running app.
    ASSERT_TRUE(config.Parse(4, argv).ok);
    eng::LogCapture log;
    eng::App app(config);
    EXPECT_EQ(SystemLanguageInfo::Device(), SystemLanguage::Japanese);
}

TEST(SystemLanguageInfo, HeadlessRunWithoutOptionTakesTheEnvironmentLocale) {
    eng::AppConfig config;
    SystemLanguageInfo::DeclareOption(config);
    const char* argv[] = {"game", "--headless"};
    ASSERT_TRUE(config.Parse(2, argv).ok);
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    // The pointers from getenv may go stale once the environment changes, so the texts are copied
    // here. Afterwards saved[i] serves only as a flag that tells an unset variable from one set to
    // empty text.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                 saved[2] ? saved[2] : ""};
    // Both variables come before LANG, so they must be absent for LANG to decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "zh_TW.UTF-8", 1);
    eng::LogCapture log;
    {
        // The app lives in an inner scope so that it is gone before the environment is restored.
        eng::App app(config);
        EXPECT_EQ(SystemLanguageInfo::Device(), SystemLanguage::ChineseTraditional);
        setenv("LC_ALL", "fr_FR.UTF-8", 1);  // LC_ALL overrides LANG
        // The app was built before LC_ALL changed, yet the new value counts: Device() reads the
        // environment on each call and keeps no earlier answer.
        EXPECT_EQ(SystemLanguageInfo::Device(), SystemLanguage::French);
    }
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        // The environment belongs to the whole process. A variable that was unset is removed again
        // instead of being left as an empty text.
        if (saved[i])
            setenv(names[i], keep[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST_F(Localisation, FirstStartOnChineseWithoutScriptStoresSimplifiedAndShowsCN) {
    LangChangeCounter changes;
    LanguageMgr::Instance().InitWithSystemLanguage(kChinese);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), kSimplified);
    // The default of -1 is no language code, so a missing entry can't pass for a stored one.
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), kSimplified);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(RefLanguage::GetValue("Speed Boost"), "速度加成");
}

TEST_F(Localisation, FirstStartOnALanguageWithoutTextsStoresEnglish) {
    LanguageMgr::Instance().InitWithSystemLanguage(kDutch);
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), kEnglish);
    // With English current, the lookup gives back the key.
    EXPECT_EQ(RefLanguage::GetValue("Speed Boost"), "Speed Boost");
}

TEST_F(Localisation, SavedChoiceStaysWhenTheDeviceLanguageChanges) {
    LanguageMgr::Instance().InitWithSystemLanguage(kGerman);
    // Declared after the first call, which stores 15. The one message counted therefore comes from
    // the second call, where the saved 15 beats the device's 22.
    LangChangeCounter changes;
    LanguageMgr::Instance().InitWithSystemLanguage(kJapanese);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), kGerman);
    EXPECT_EQ(changes.count, 1);  // the saved choice is announced too
    EXPECT_EQ(RefLanguage::GetValue("Level {0}"), "Stufe {0}");
}

TEST_F(Localisation, LanguageListHoldsTheFifteenLanguagesInMenuOrder) {
    LanguageMgr::Instance().InitWithSystemLanguage(kEnglish);
    const auto& dic = LanguageMgr::Instance().languageDic;
    // A fatal check, since the lines below index up to entry 14.
    ASSERT_EQ(dic.size(), 15u);
    EXPECT_EQ(dic[0], (std::pair<int, std::string>{10, "English"}));
    EXPECT_EQ(dic[1], (std::pair<int, std::string>{40, "简体中文"}));
    EXPECT_EQ(dic[2], (std::pair<int, std::string>{41, "繁體中文"}));
    EXPECT_EQ(dic[14], (std::pair<int, std::string>{39, "Tiếng Việt"}));
    // Plain Chinese is accepted as a device language but isn't offered in the menu.
    EXPECT_FALSE(LanguageMgr::Instance().HasLanguage(kChinese));
}

TEST_F(Localisation, SwitchingSavesAndAnnounces) {
    LanguageMgr::Instance().InitWithSystemLanguage(kEnglish);
    LangChangeCounter changes;
    LanguageMgr::Instance().SwitchLanguage(kTraditional);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(LocalSave::GetInt("CurLanguage", -1), kTraditional);
    EXPECT_EQ(RefLanguage::GetValue("Speed Boost"), "速度加成");
}

TEST_F(Localisation, LabelsAreLaidOutInTheChosenLanguageBeforeTheyAreRewritten) {
    struct Probe {
        // Count is the starting value because it matches none of the expected languages; a message
        // that didn't arrive would show up as a failure.
        eng::TextLanguage seen = eng::TextLanguage::Count;
        // Samples the text language while the message is being delivered. This passes only if
        // LanguageMgr sets eng::Text's language before it sends LangChange, so listeners that
        // rewrite labels get the right layout.
        void On(std::span<const eng::Value>) { seen = eng::Text::language(); }
    } probe;
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack(&probe, &Probe::On));
    LanguageMgr::Instance().SetCurLang(kSimplified);
    EXPECT_EQ(probe.seen, eng::TextLanguage::ChineseSimplified);
    LanguageMgr::Instance().SetCurLang(kJapanese);
    EXPECT_EQ(probe.seen, eng::TextLanguage::Japanese);
    LanguageMgr::Instance().SetCurLang(kDutch);
    EXPECT_EQ(probe.seen, eng::TextLanguage::English);
    // The probe is a local object, so its callback has to go before the test returns.
    Send::UnregisterMsg(SendType::LangChange, BroadcastCallBack(&probe, &Probe::On));
}

TEST_F(Localisation, MissingKeyEmptyCellAndEmptyKeyFallBack) {
    LanguageMgr::Instance().SetCurLang(kFrench);
    EXPECT_EQ(RefLanguage::GetValue("Speed Boost"), "Speed Boost");  // empty FR cell
    // A key that isn't in the table comes back unchanged and, as the count at the end shows,
    // without an error.
    EXPECT_EQ(RefLanguage::GetValue("Not a key"), "Not a key");
    EXPECT_EQ(RefLanguage::GetValue(""), "");
    LanguageMgr::Instance().SetCurLang(kJapanese);
    EXPECT_EQ(RefLanguage::GetValue("Speed Boost"), "スピード");
    LanguageMgr::Instance().SetCurLang(kDutch);  // no column: English
    EXPECT_EQ(RefLanguage::GetValue("Level {0}"), "Level {0}");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(Localisation, BackslashNBecomesALineBreakInEveryLanguage) {
    LanguageMgr::Instance().SetCurLang(kEnglish);
    // The key holds a backslash and an 'n' as two characters. The conversion also applies when the
    // key itself is returned.
    EXPECT_EQ(RefLanguage::GetValue("Two\\nlines"), "Two\nlines");
    LanguageMgr::Instance().SetCurLang(kSimplified);
    EXPECT_EQ(RefLanguage::GetValue("Two\\nlines"), "两\n行");
    // The stored cell itself keeps the two characters.
    EXPECT_EQ(RefLanguage::cacheMap.Find("Two\\nlines")->CN, "两\\n行");
}

TEST_F(Localisation, ParametersAreFormattedOnlyWhenGiven) {
    LanguageMgr::Instance().SetCurLang(kEnglish);
    const eng::text::FormatArg five[] = {5};
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", five), "Level 5");
    // With no arguments the text isn't run through the formatter, so "{0}" stays as it is.
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", {}), "Level {0}");
    LanguageMgr::Instance().SetCurLang(kGerman);
    EXPECT_EQ(RefLanguage::GetValueParam("Level {0}", five), "Stufe 5");
    const eng::text::FormatArg half[] = {1.5f};
    // This key isn't in the table; the fallback text is formatted just like a translated one.
    EXPECT_EQ(RefLanguage::GetValueParam("x{0} profit", half), "x1.5 profit");
}

}  // namespace
