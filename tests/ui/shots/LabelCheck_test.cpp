// The label check of the window pictures: a label whose lines are wider or taller than its
// box, or that shows a character no font has, is reported; one that fits is not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/text/FontTextEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tools/window-shots/WindowShots.h"

namespace shots {
namespace {

class LabelCheck : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene::SetInstance(&scene);
        eng::Text::SetDefaultEngine(&fonts);
        eng::Text::SetLanguage(eng::TextLanguage::English);
    }
    void TearDown() override {
        eng::Text::SetDefaultEngine(nullptr);
        eng::Scene::SetInstance(nullptr);
    }
    eng::Text* Label(const char* text, eng::Vector2 box, bool wrap, float size = 40) {
        eng::GameObject* go =
            scene.CreateGameObject("label", std::make_unique<eng::RectTransform>());
        go->transform()->As<eng::RectTransform>()->SetSizeDelta(box);
        auto* t = go->AddComponent<eng::Text>();
        t->fontSize = size;
        t->wrap = wrap;
        t->alignment = eng::TextAnchor::MiddleCenter;
        t->SetText(text);
        return t;
    }
    std::vector<std::string> Problems(eng::Text* t) {
        std::vector<std::string> out;
        CheckLabel(*t, &fonts, out);
        return out;
    }
    eng::Scene scene;
    eng::FontTextEngine fonts;
};

struct BoxCase {
    const char* text;
    eng::Vector2 box;
    bool wrap;
    bool fits;
};

TEST_F(LabelCheck, ReportsLinesThatLeaveTheirBoxAndPassesThoseThatFit) {
    // At 40 units a Latin letter is about 20 to 25 wide and a line about 55 high.
    const BoxCase cases[] = {
        {"OK", {200, 80}, false, true},
        {"Renovate", {600, 80}, false, true},
        // One line, far wider than its box, centred: it spills on both sides.
        {"Renovate the restaurant now", {200, 80}, false, false},
        // Wrapping into more lines than the box is high.
        {"Upgrade all grill to level ten first and then renovate", {300, 60}, true, false},
        // The same text wraps into a box tall enough.
        {"Upgrade all grill to level ten first and then renovate", {300, 600}, true, true},
        // A box lower than the letters.
        {"Level", {300, 10}, false, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> p = Problems(Label(c.text, c.box, c.wrap));
        EXPECT_EQ(p.empty(), c.fits) << (p.empty() ? std::string() : p.front());
    }
}

TEST_F(LabelCheck, ReportsACharacterNoFontHas) {
    // U+E000 is a private-use code point: no shipped font draws it.
    eng::LogCapture log;
    const std::vector<std::string> p = Problems(Label("A\xEE\x80\x80", {400, 80}, false));
    EXPECT_TRUE(log.Contains("no font has U+E000"));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NE(p[0].find("U+E000"), std::string::npos) << p[0];
}

TEST_F(LabelCheck, CharactersOfEveryShippedScriptAndItsMarkupAreFound) {
    const char* texts[] = {
        "Tiếng Việt", "日本語のテキスト", "한국어",
        "简体中文",   "繁體中文",         "ภาษาไทย",
        "Русский",    "Türkçe ğış",       "<size=30>x2</size> <color=#FFD800>ok</color>",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(Problems(Label(t, {1000, 200}, false)).empty());
    }
}

}  // namespace
}  // namespace shots
