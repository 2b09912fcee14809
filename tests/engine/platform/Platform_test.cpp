/*
 * Covers the parsers for locales and window sizes, then the queue that holds platform events. The
 * parser tests compare return values only. The queue tests push events by hand and read them back
 * through events(), first with room to spare and then past the capacity, where the outcome depends
 * on the event's type and touch.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/platform/LanguageCode.h"
#include "engine/platform/PlatformEventQueue.h"
#include "engine/platform/WindowOptions.h"

namespace eng {
namespace {

TEST(LanguageCode, SystemLocalesMapToTheGamesLanguageCodes) {
    struct Case {
        const char* language;
        const char* country;
        const char* expected;
    };
    // Case and separator do not matter: EN gives en, and both zh_TW and zh-Hant give zh-Hant. The
    // retired code in becomes id, and a bare zh counts as zh-Hans.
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
    // The result has to be tested before it is dereferenced, since text that cannot be parsed
    // gives an empty one.
    const auto a = ParseWindowSize("540x960");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 540);
    EXPECT_EQ(a->height, 960);
    const auto b = ParseWindowSize("1080X1920");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->height, 1920);
    for (const char* bad : {"", "x", "540", "540x", "x960", "540x960x2", "-540x960", "540 x 960",
                            "0x0", "10x10", "99999x100", "abcxdef"})
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
}

TEST(PlatformEventQueue, KeepsOrderAndClears) {
    PlatformEventQueue q(8);
    q.Push({PlatformEventType::MouseDown, 0, 1, 2});
    q.Push({PlatformEventType::MouseUp, 0, 3, 4});
    ASSERT_EQ(q.Size(), 2u);
    EXPECT_EQ(q.events()[0].type, PlatformEventType::MouseDown);
    EXPECT_EQ(q.events()[1].x, 3.0f);
    q.Clear();
    EXPECT_TRUE(q.Empty());
}

TEST(PlatformEventQueue, WhenFullMovesMergeAndPressesAreDroppedWithOneLogLine) {
    LogCapture log;
    // Has to exist before the first push so that it catches the warning counted at the end.
    PlatformEventQueue q(3);
    // These three events fill the queue. The fourth finds no free slot, so it overwrites the
    // position at index 1, the waiting move of the same touch, and leaves touch 1 at index 2
    // alone.
    q.Push({PlatformEventType::TouchBegan, 0, 1, 1});
    q.Push({PlatformEventType::TouchMoved, 0, 2, 2});
    q.Push({PlatformEventType::TouchMoved, 1, 5, 5});
    q.Push({PlatformEventType::TouchMoved, 0, 9, 8});  // merges into the move of touch 0
    ASSERT_EQ(q.Size(), 3u);
    EXPECT_EQ(q.events()[1].x, 9.0f);
    EXPECT_EQ(q.events()[1].y, 8.0f);
    EXPECT_EQ(q.events()[2].x, 5.0f);
    EXPECT_EQ(q.dropped(), 0u);
    // Neither of these can merge, so both are lost, even Quit, and the counter reaches 2. The
    // warning is written once, not once for each loss.
    q.Push({PlatformEventType::TouchEnded, 0, 9, 8});
    q.Push({PlatformEventType::Quit});
    EXPECT_EQ(q.dropped(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "event queue full"), 1);
}

}  // namespace
}  // namespace eng
