/*
 * Checks how labels and icons get written: a plain key lookup, a lookup with arguments that ties
 * the label to the current language, formatting without a lookup, and sprites taken from an atlas.
 * The fixture fills the shared language table and makes German current; tests then switch to
 * English to see whether a label reacts. Table, language and save store are global, so the
 * fixture's destructor resets them for the next test.
 */
#include "framework/Util.h"

#include "engine/log/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkComponents.h"
#include "framework/LocalSave.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "tests/framework/pool/PoolFixture.h"

namespace {

// The table below has no English column, and the tests expect the key itself in English: "Level
// {0}" with 3 reads "Level 3", while German gives "Stufe 3".
constexpr int kEnglish = 10, kGerman = 15;

// A two-row language table, German as the current language, and a label to write.
struct Labels : PoolFixture {
    eng::Text* text = nullptr;

    Labels() {
        RegisterFrameworkComponents();
        RefLanguage::cacheMap.Clear();
        D2TableMgr::LoadByTable(RefLanguage::cacheMap,
                                D2TableMgr::LoadTableByText("language",
                                                            "d\nKey\tCN\tDE\n"
                                                            "Speed Boost\t速度加成\tTempo-Boost\n"
                                                            "Level {0}\t等级 {0}\tStufe {0}\n"));
        LanguageMgr::Instance().SetCurLang(kGerman);
        text = scene.CreateGameObject("txtLevel", std::make_unique<eng::RectTransform>())
                   ->AddComponent<eng::Text>();
    }
    ~Labels() override {
        LanguageMgr::Instance().SetCurLang(kEnglish);
        RefLanguage::cacheMap.Clear();
        LocalSave::DeleteAll();
    }
};

TEST_F(Labels, SetTextShowsTheKeysTextButDoesNotFollowALanguageChange) {
    Util::SetText(text, "Speed Boost");
    EXPECT_EQ(text->text(), "Tempo-Boost");
    LanguageMgr::Instance().SetCurLang(kEnglish);
    EXPECT_EQ(text->text(), "Tempo-Boost");
    Util::SetText(static_cast<eng::Text*>(nullptr), "Speed Boost");  // nothing, no crash
}

TEST_F(Labels, SetTextWithArgumentsBindsTheLabelSoItFollowsLanguageChanges) {
    eng::text::FormatArg args[] = {3};
    Util::SetText(text, "Level {0}", args);
    EXPECT_EQ(text->text(), "Stufe 3");
    EXPECT_NE(text->gameObject()->GetComponent<LangProxy>(), nullptr);
    LanguageMgr::Instance().SetCurLang(kEnglish);
    EXPECT_EQ(text->text(), "Level 3");
    // A second call reuses the binding.
    eng::text::FormatArg more[] = {4};
    Util::SetText(text, "Level {0}", more);
    EXPECT_EQ(text->text(), "Level 4");
    std::vector<LangProxy*> proxies;
    text->gameObject()->GetComponents(proxies);
    EXPECT_EQ(proxies.size(), 1u);
}

// German is current here, yet the words come out as given; the arguments only fill {0} and {1}.
TEST_F(Labels, SetTextFormatFormatsWithoutLanguageLookup) {
    eng::text::FormatArg args[] = {1, 5};
    Util::SetTextFormat(text, "Speed Boost {0}/{1}", args);
    EXPECT_EQ(text->text(), "Speed Boost 1/5");
    Util::SetTextFormat(nullptr, "{0}", args);
}

TEST_F(Labels, SetSpriteShowsTheAtlasSpriteAndLogsAMissingOne) {
    eng::GameObject* go = scene.CreateGameObject("imgIcon", std::make_unique<eng::RectTransform>());
    auto* image = go->AddComponent<eng::Image>();
    eng::LogCapture cap;
    Util::SetSprite(image, "dot", "Test", true);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name, "dot");
    auto* rect = static_cast<eng::RectTransform*>(go->transform());
    EXPECT_EQ(rect->sizeDelta(), eng::Vector2(2.0f, 2.0f));  // the sprite's native size
    EXPECT_EQ(cap.ErrorCount(), 0);
    // A failed lookup clears the image, so the earlier "dot" does not stay on screen, and the
    // error names atlas and sprite as "Test/square".
    Util::SetSprite(image, "square", "Test");
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_EQ(cap.Count(eng::LogLevel::Error, "Sprite is null Test/square"), 1);
    Util::SetSprite(nullptr, "dot", "Test");  // nothing
}

}  // namespace
