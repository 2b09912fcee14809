/*
 * Checks two text parsers against tables of inputs. LanguageCodeFromLocale turns a system locale
 * into a language code, and ParseWindowSize turns text such as 540x960 into a width and height.
 * Both are called directly with no App or window, and each table row is printed on failure so the
 * broken input is easy to find.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/platform/LanguageCode.h"
#include "engine/platform/WindowOptions.h"

namespace eng {
namespace {

TEST(LanguageCode, SystemLocalesMapToTheGamesLanguageCodes) {
    struct Case {
        const char* language;
        const char* country;
        const char* expected;
    };
    // A locale may come split in two or whole in the language field, as in zh_TW. An explicit
    // script outranks the country: zh-Hans-HK stays zh-Hans, though zh with HK gives zh-Hant.
    // Unusable text falls back to en.
    const Case cases[] = {
        {"en", "US", "en"},
        {"EN", "", "en"},
        {"de", "DE", "de"},
        {"ja", "JP", "ja"},
        {"ko", "KR", "ko"},
        {"th", "TH", "th"},
        {"ru", "RU", "ru"},
        {"vi", "VN", "vi"},
        {"pt", "BR", "pt"},
        {"tr", "", "tr"},
        {"in", "ID", "id"},
        {"id", "", "id"},
        {"zh", "CN", "zh-Hans"},
        {"zh", "SG", "zh-Hans"},
        {"zh", "", "zh-Hans"},
        {"zh", "TW", "zh-Hant"},
        {"zh", "HK", "zh-Hant"},
        {"zh", "mo", "zh-Hant"},
        {"zh_TW", "", "zh-Hant"},
        {"zh-Hant", "", "zh-Hant"},
        {"zh-Hans-HK", "", "zh-Hans"},
        {"zh-Hant-CN", "", "zh-Hant"},
        {"pt_BR.UTF-8", "", "pt"},
        {"es-419", "", "es"},
        {"", "", "en"},
        {"x", "", "en"},
        {"12", "", "en"},
        {"english", "", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageCodeFromLocale(c.language, c.country), c.expected)
            << c.language << " / " << c.country;
}

TEST(WindowSize, ParsesWidthByHeightAndRejectsTheRest) {
    const auto a = ParseWindowSize("540x960");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 540);
    EXPECT_EQ(a->height, 960);
    const auto b = ParseWindowSize("1080X1920");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->height, 1920);
    // The last rows have the right form but are refused for their values.
    for (const char* bad : {"", "x", "540", "540x", "x960", "540x960x2", "-540x960", "540 x 960",
                            "0x0", "10x10", "99999x100", "abcxdef"})
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
}

}  // namespace
}  // namespace eng
