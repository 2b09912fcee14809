/*
 * Checks that a LangProxy keeps its text label in the current language from creation to
 * destruction. Tests build labels in their own scene over a small translation table, bind them by
 * their authored text or through SetData, and read the label back, mostly after a language switch.
 * The table, the current language, the Send bus and the local save outlive a single test. SetUp
 * and TearDown therefore reset the table and language, TearDown wipes the save, and tests of the
 * bus compare handler counts with one taken at their start.
 */
#include "refdata/LangProxy.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "refdata/D2TableMgr.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefLanguage.h"
#include "tests/support/AllocationCounter.h"

namespace {

// English has no column in the test table: its texts are the keys, so switching to 10 must bring
// the key itself back.
constexpr int kEnglish = 10, kGerman = 15, kSimplified = 40;

class LangProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RefLanguage::cacheMap.Clear();
        // The Chinese cell of the last row swaps {0} and {1}, which tells arguments placed by
        // index from arguments placed in order of appearance.
        D2TableMgr::LoadByTable(
            RefLanguage::cacheMap,
            D2TableMgr::LoadTableByText("language",
                                        "d\nKey\tCN\tDE\nSpeed Boost\t速度加成\tTempo-Boost\nLevel "
                                        "{0}\t等级 {0}\tStufe {0}\n"
                                        "{0} in {1}\t{1}里的{0}\t{0} in {1}\n"));
        LanguageMgr::Instance().SetCurLang(kEnglish);
    }
    void TearDown() override {
        LanguageMgr::Instance().SetCurLang(kEnglish);
        RefLanguage::cacheMap.Clear();
        // Comes after SetCurLang, because setting a language also saves it and the next test would
        // find that choice.
        LocalSave::DeleteAll();
    }
    // The active flag is set before components are added, so with false a LangProxy added later
    // stays un-awakened until the test calls SetActive(true).
    eng::Text* MakeLabel(const char* authored, bool active = true) {
        eng::GameObject* go = scene.CreateGameObject("label");
        go->SetActive(active);
        auto* label = go->AddComponent<eng::Text>();
        label->SetText(authored);
        return label;
    }
    // Declared before the scene, so it is destroyed after it and is still there while the scene
    // tears down its objects.
    eng::LogCapture log;
    eng::Scene scene;
};

TEST_F(LangProxyTest, AuthoredTextIsTranslatedAtCreationAndOnEveryLanguageChange) {
    eng::Text* label = MakeLabel("Speed Boost");
    // Switched before the proxy exists, so the first expectation can only be met by translation at
    // creation, not by a change event.
    LanguageMgr::Instance().SetCurLang(kSimplified);
    label->gameObject()->AddComponent<LangProxy>();
    EXPECT_EQ(label->text(), "速度加成");
    LanguageMgr::Instance().SetCurLang(kGerman);
    EXPECT_EQ(label->text(), "Tempo-Boost");
    // "Tempo-Boost" is not a key, so this passes only if the proxy remembers the authored key
    // instead of reading the label again.
    LanguageMgr::Instance().SetCurLang(kEnglish);
    EXPECT_EQ(label->text(), "Speed Boost");
}

TEST_F(LangProxyTest, BoundKeyWithArgumentsFollowsTheLanguage) {
    eng::Text* label = MakeLabel("");
    auto* proxy = label->gameObject()->AddComponent<LangProxy>();
    const eng::text::FormatArg args[] = {7};
    proxy->SetData("Level {0}", args);
    EXPECT_EQ(label->text(), "Level 7");
    LanguageMgr::Instance().SetCurLang(kGerman);
    EXPECT_EQ(label->text(), "Stufe 7");
}

TEST_F(LangProxyTest, TextArgumentsAreKeptByTheProxy) {
    eng::Text* label = MakeLabel("");
    auto* proxy = label->gameObject()->AddComponent<LangProxy>();
    {
        std::string item = "a rather long product name that is not short";
        std::string place = "grill";
        const eng::text::FormatArg args[] = {std::string_view(item), std::string_view(place)};
        proxy->SetData("{0} in {1}", args);
        // Overwrites the characters at the same length, so a proxy that had kept only views would
        // show '#' and 'x' after the next language change.
        item.assign(item.size(), '#');
        place = "xxxxx";
    }
    LanguageMgr::Instance().SetCurLang(kSimplified);
    EXPECT_EQ(label->text(), "grill里的a rather long product name that is not short");
    // Binding its own arguments again keeps them.
    proxy->SetData("{0} in {1}", proxy->objs);
    EXPECT_EQ(label->text(), "grill里的a rather long product name that is not short");
}

TEST_F(LangProxyTest, SetDataOnAnObjectNotYetAwakeInitialisesFirst) {
    const size_t before = Send::Instance().HandlerCount(SendType::LangChange);
    eng::Text* label = MakeLabel("Speed Boost", false);
    auto* proxy = label->gameObject()->AddComponent<LangProxy>();
    EXPECT_FALSE(proxy->hasInit);
    proxy->SetData("Level {0}", std::initializer_list<eng::text::FormatArg>{3});
    EXPECT_TRUE(proxy->hasInit);
    EXPECT_EQ(label->text(), "Level 3");
    label->gameObject()->SetActive(true);  // Awake runs Init again: still one binding
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before + 1);
    // The second Init must not bind the authored "Speed Boost" over the key given to SetData.
    EXPECT_EQ(label->text(), "Level 3");
}

TEST_F(LangProxyTest, DestroyedLabelLeavesTheBus) {
    const size_t before = Send::Instance().HandlerCount(SendType::LangChange);
    eng::Text* label = MakeLabel("Speed Boost");
    label->gameObject()->AddComponent<LangProxy>();
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before + 1);
    scene.DestroyImmediate(label->gameObject());
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before);
    LanguageMgr::Instance().SetCurLang(kGerman);  // nothing left to call
}

TEST_F(LangProxyTest, LabelDestroyedBeforeItWokeLeavesTheBus) {
    const size_t before = Send::Instance().HandlerCount(SendType::LangChange);
    eng::Text* label = MakeLabel("Speed Boost", false);
    auto* proxy = label->gameObject()->AddComponent<LangProxy>();
    proxy->SetData("Level {0}", std::initializer_list<eng::text::FormatArg>{3});
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before + 1);
    scene.DestroyImmediate(label->gameObject());  // never awake, so no OnDestroy either
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before);
    LanguageMgr::Instance().SetCurLang(kGerman);  // nothing left to call
}

TEST_F(LangProxyTest, LabelRewritesAllocateNothingOnceWarm) {
    eng::Text* label = MakeLabel("");
    auto* proxy = label->gameObject()->AddComponent<LangProxy>();
    const eng::text::FormatArg args[] = {12345};
    proxy->SetData("Level {0}", args);
    // Formats the label once in each language, so buffers have grown to size before counting
    // begins.
    LanguageMgr::Instance().SetCurLang(kGerman);
    LanguageMgr::Instance().SetCurLang(kEnglish);
    long allocations = 0;
    {
        gg::test::AllocationScope count;
        for (int i = 0; i < 10; ++i) {
            proxy->SetData("Level {0}", args);
            // Called directly, so the count covers the proxy's rewrite and not the work of
            // SetCurLang or the bus.
            proxy->OnLangChange({});
        }
        // Read before the scope closes; the expectations stay outside so their own allocations are
        // not counted.
        allocations = count.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(label->text(), "Level 12345");
}

TEST_F(LangProxyTest, ObjectWithoutLabelWarnsOnceAndDoesNothing) {
    eng::GameObject* go = scene.CreateGameObject("bare");
    auto* proxy = go->AddComponent<LangProxy>();
    proxy->SetData("Speed Boost");
    EXPECT_EQ(proxy->txt, nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "LangProxy on bare: no text label"), 1);
}

TEST_F(LangProxyTest, TemplateLabelsTranslateTheirAuthoredTextOrTheirKeyAtCreation) {
    eng::RegisterUiComponents();
    LanguageMgr::Instance().InitWithSystemLanguage(kGerman);  // also registers LangProxy
    LanguageMgr::Instance().SetCurLang(kGerman);  // the choice saved by SetUp wins over the device
    eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
    eng::GameObject* root = eng::Resources::InstantiateTemplate("ui/Prefab/SpeedLabel", scene);
    // Restored before the assertion, so a failed load cannot leave later tests reading the test
    // data folder.
    eng::Resources::SetContentRoot(GG_CONTENT_DIR);
    ASSERT_NE(root, nullptr);
    auto* title = root->transform()->Find("txtTitle")->gameObject()->GetComponent<eng::Text>();
    auto* level = root->transform()->Find("txtLevel")->gameObject()->GetComponent<eng::Text>();
    EXPECT_EQ(title->text(), "Tempo-Boost");
    // No arguments are bound here, so the placeholder stays in the translated text as it is.
    EXPECT_EQ(level->text(), "Stufe {0}");
    LanguageMgr::Instance().SetCurLang(kSimplified);
    EXPECT_EQ(title->text(), "速度加成");
    EXPECT_EQ(level->text(), "等级 {0}");
}

}  // namespace
