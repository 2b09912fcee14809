// The long pseudo-language: every English text becomes one with 40 % more shown characters,
// its letters accented, its placeholders, rich-text tags and line breaks untouched; the
// language table shows it for the pseudo-language's code only.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "refdata/SystemLanguage.h"
#include "tools/window-shots/WindowShots.h"

namespace shots {
namespace {

struct LongCase {
    const char* english;
    size_t shown;      // characters of the English text, counted by hand
    size_t longer;     // 40 % more, rounded up
    const char* kept;  // markup that must survive, or ""
};

TEST(PseudoLanguage, EveryTextIsFortyPercentLongerAndKeepsItsMarkup) {
    const LongCase cases[] = {
        {"Speed Boost", 11, 16, ""},
        {"Level {0}", 6, 9, "{0}"},
        {"Upgrade all grill to level {0} first!", 34, 48, "{0}"},
        {"<size=40>x2</size>", 2, 3, "<size=40>"},
        {"<color=#FFD800>{0}</color> coins", 6, 9, "<color=#FFD800>{0}</color>"},
        {"Offline\nIncome", 13, 19, "\n"},
        {"OK", 2, 3, ""},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(ShownCharacters(c.english), c.shown);
        const std::string pseudo = LongPseudoText(c.english);
        EXPECT_EQ(ShownCharacters(pseudo), c.longer) << pseudo;
        if (*c.kept) {
            EXPECT_NE(pseudo.find(c.kept), std::string::npos) << pseudo;
        }
        // No plain ASCII letter is left outside the markup: a text that shows one was not
        // made by the pseudo-language (a key shown as itself, a hard-coded word).
        std::string outside = pseudo;
        for (const char* markup : {"<size=40>", "</size>", "<color=#FFD800>", "</color>"}) {
            for (size_t at; (at = outside.find(markup)) != std::string::npos;)
                outside.erase(at, std::string(markup).size());
        }
        for (char ch : outside) {
            EXPECT_FALSE((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) << pseudo;
        }
    }
}

TEST(PseudoLanguage, AnEmptyTextStaysEmpty) {
    EXPECT_EQ(LongPseudoText(""), "");
    EXPECT_EQ(LongPseudoText("{0}"), "{0}");
}

std::string Marked(std::string_view english) {
    return "#" + std::string(english) + "#";
}

class RuntimeLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        store.ResetInMemory();
        LocalSave::Bind(&store);
        eng::LogCapture quiet;
        RefLanguage::cacheMap.Clear();
        D2TableMgr::LoadByTable(
            RefLanguage::cacheMap,
            D2TableMgr::LoadTableByText(
                "language",
                "comment\n"
                "Key\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n"
                "Speed Boost\t\tTempo\t\t\t\t\t\t\t\t\t\t\t\t\n"
                "Two\\nlines\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"));
        LanguageMgr::Instance().InitWithSystemLanguage(kEnglish);
    }
    void TearDown() override {
        RefLanguage::SetRuntimeLanguage(-1, nullptr);
        LanguageMgr::Instance().SetCurLang(kEnglish);
        RefLanguage::cacheMap.Clear();
        LocalSave::Bind(nullptr);
    }
    static constexpr int kEnglish = static_cast<int>(SystemLanguage::English);
    static constexpr int kGerman = static_cast<int>(SystemLanguage::German);
    eng::KeyValueStore store;
};

TEST_F(RuntimeLanguage, ShowsTheMadeTextOnlyWhileItsCodeIsTheCurrentLanguage) {
    RefLanguage::SetRuntimeLanguage(kPseudoLanguageCode, &Marked);
    EXPECT_FALSE(LanguageMgr::Instance().HasLanguage(kPseudoLanguageCode));
    EXPECT_EQ(RefLanguage::GetValueView("Speed Boost"), "Speed Boost");
    LanguageMgr::Instance().SwitchLanguage(kPseudoLanguageCode);
    EXPECT_EQ(RefLanguage::GetValueView("Speed Boost"), "#Speed Boost#");
    // Made from the shown English text, its line break converted.
    EXPECT_EQ(RefLanguage::GetValueView("Two\\nlines"), "#Two\nlines#");
    // A key the table does not have shows as itself, as in every language.
    EXPECT_EQ(RefLanguage::GetValueView("Not in the table"), "Not in the table");
    LanguageMgr::Instance().SwitchLanguage(kGerman);
    EXPECT_EQ(RefLanguage::GetValueView("Speed Boost"), "Tempo");
    LanguageMgr::Instance().SwitchLanguage(kPseudoLanguageCode);
    RefLanguage::SetRuntimeLanguage(-1, nullptr);
    EXPECT_EQ(RefLanguage::GetValueView("Speed Boost"), "Speed Boost");
}

}  // namespace
}  // namespace shots
