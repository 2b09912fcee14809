// Every window of the game drawn offscreen in every language of the language table and in
// the long pseudo-language (each text 40 % longer than English), written as
// build/window-shots/<window>_<language>.png: no label spills out of its box or is cut, and no
// character is missing from the fonts. One case per language, each on a game of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "refdata/SystemLanguage.h"
#include "tools/window-shots/WindowShots.h"

namespace shots {
namespace {

struct LanguageCase {
    int code;
    const char* tag;
};

class EveryWindow : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(EveryWindow, EveryLabelFitsItsBoxAndEveryCharacterHasAFont) {
    const std::string dir = std::string(GG_BINARY_DIR) + "/window-shots";
    std::filesystem::create_directories(dir);
    eng::LogCapture quiet;  // the game's start-up lines
    WindowShots shots({540, 960, dir});
    if (!shots.Boot()) GTEST_SKIP() << shots.error();
    const LanguageCase lang = GetParam();
    const std::vector<ShotLanguage> languages = shots.Languages();
    const auto it = std::find_if(languages.begin(), languages.end(),
                                 [&](const ShotLanguage& l) { return l.code == lang.code; });
    ASSERT_NE(it, languages.end()) << lang.tag << " is not among the languages drawn";
    EXPECT_EQ(it->tag, lang.tag);
    EXPECT_EQ(languages.size(), 16u);

    int total = 0;
    for (const std::string& window : WindowShots::WindowNames()) {
        int labels = 0;
        for (const TextFinding& f : shots.Take(window, *it, &labels)) {
            ADD_FAILURE() << f.window << "_" << f.language << ": " << f.path << " \"" << f.text
                          << "\": " << f.problem;
        }
        // Only the world mask is a picture without words.
        if (window != "WorldMaskWindow") {
            EXPECT_GT(labels, 0) << window;
        }
        total += labels;
        const std::string png = dir + "/" + window + "_" + lang.tag + ".png";
        EXPECT_TRUE(std::filesystem::exists(png)) << png;
    }
    EXPECT_GT(total, 40);
}

using L = SystemLanguage;
INSTANTIATE_TEST_SUITE_P(
    Languages, EveryWindow,
    ::testing::Values(LanguageCase{int(L::English), "en"},
                      LanguageCase{int(L::ChineseSimplified), "zh-Hans"},
                      LanguageCase{int(L::ChineseTraditional), "zh-Hant"},
                      LanguageCase{int(L::German), "de"}, LanguageCase{int(L::Spanish), "es"},
                      LanguageCase{int(L::French), "fr"}, LanguageCase{int(L::Indonesian), "id"},
                      LanguageCase{int(L::Italian), "it"}, LanguageCase{int(L::Japanese), "ja"},
                      LanguageCase{int(L::Korean), "ko"}, LanguageCase{int(L::Portuguese), "pt"},
                      LanguageCase{int(L::Russian), "ru"}, LanguageCase{int(L::Thai), "th"},
                      LanguageCase{int(L::Turkish), "tr"}, LanguageCase{int(L::Vietnamese), "vi"},
                      LanguageCase{kPseudoLanguageCode, kPseudoLanguageTag}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        std::string name = info.param.tag;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
}  // namespace shots
