// The settings window's language choice, and open texts following a language change.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/reward/RewardFixture.h"
#include "ui/ADRewardWindow.h"
#include "ui/SettingWindow.h"
#include "ui/ZunMsgTipWindow.h"

namespace rewardtest {
namespace {

using Settings = RewardFixture;

// The result points into the window's own list, so it lasts as long as that list keeps the choice;
// a code that is not offered gives nullptr.
const SettingWindow::Choice* ChoiceOf(SettingWindow* w, int code) {
    for (const auto& c : w->choices())
        if (c->code == code) return c.get();
    return nullptr;
}

// The path is relative to the window's own transform and is looked up afresh on each call; a path
// that leads nowhere gives nullptr.
eng::Text* Label(BaseWindow* w, const char* path) {
    eng::Transform* t = w->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<eng::Text>() : nullptr;
}

TEST_F(Settings, OffersEveryLanguageByItsOwnNameAndMarksTheCurrentOne) {
    SettingWindow* w = SettingWindow::Instance();
    ASSERT_NE(w, nullptr);
    WindowMgr::Instance().OpenWindow<SettingWindow>();
    Seconds(0.4f);
    const auto& languages = LanguageMgr::Instance().languageDic;
    ASSERT_EQ(languages.size(), 15u);
    // Must be fatal: the loop below indexes the choices by position in the language table, so a
    // shorter list would be read past its end.
    ASSERT_EQ(w->choices().size(), languages.size());
    const eng::Sprite* marked = LocalAssetMgr::Instance().Load_UISprite("UI", "button_buy");
    for (size_t i = 0; i < languages.size(); ++i) {
        const SettingWindow::Choice* c = w->choices()[i].get();
        EXPECT_EQ(c->code, languages[i].first);
        EXPECT_EQ(c->label->text(), languages[i].second);
        // Comparing the two conditions checks both directions: English must carry the marking
        // sprite, and German, where both sides are false, must not. Sprites are compared by
        // address.
        EXPECT_EQ(c->image->sprite() == marked, c->code == kEnglish) << languages[i].second;
    }
}

TEST_F(Settings, TappingALanguageSwitchesItAndEveryOpenTextFollows) {
    ADRewardWindow* offer = ADRewardWindow::Instance();
    SettingWindow* w = SettingWindow::Instance();
    WindowMgr::Instance().OpenWindow<SettingWindow>();
    Seconds(0.4f);
    // This pointer is used again after the switch, so switching has to update the existing choices
    // in place; rebuilding the list would leave it dangling.
    const SettingWindow::Choice* german = ChoiceOf(w, kGerman);
    ASSERT_NE(german, nullptr);
    TapOn(german->button);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), kGerman);
    EXPECT_EQ(Label(w, "Root/bg/Title")->text(), "Einstellungen");
    EXPECT_EQ(Label(w, "Root/bg/langTitle")->text(), "Sprache");
    const eng::Sprite* marked = LocalAssetMgr::Instance().Load_UISprite("UI", "button_buy");
    EXPECT_EQ(german->image->sprite(), marked);
    EXPECT_NE(ChoiceOf(w, kEnglish)->image->sprite(), marked);
    EXPECT_EQ(german->label->text(), "Deutsch");  // names stay the languages' own

    // With an offer and a tip open as well, both follow the next switch at once.
    offer->OpenWindow(ADRewardType::SpeedBoost);
    ZunMsgTipWindow::Instance()->ShowNoAdTip();
    // Shorter than the tip's 1.5 s stay, so the tip is still up when the language changes below.
    Seconds(0.4f);
    EXPECT_EQ(offer->txtTitle->text(), "Tempo-Boost");
    EXPECT_EQ(offer->txtBtnDesc->text(), "Tempo x2");
    // No game time runs between this call and the expectations, so the open windows must take
    // their new texts within the call itself.
    LanguageMgr::Instance().SwitchLanguage(kEnglish);
    EXPECT_EQ(offer->txtTitle->text(), "Speed Boost");
    EXPECT_EQ(offer->txtBtnDesc->text(), "Speed x2");
    EXPECT_EQ(offer->txtDesc->text(), "Speed up for 3 min!");
    EXPECT_EQ(ZunMsgTipWindow::Instance()->txtTitle->text(), "No Ad Ready!");
    EXPECT_EQ(Label(w, "Root/bg/Title")->text(), "Settings");
}

TEST_F(Settings, ClosesByItsButtonOrTheEmptyAreaAndChangesNothingElse) {
    SettingWindow* w = SettingWindow::Instance();
    WindowMgr::Instance().OpenWindow<SettingWindow>();
    Seconds(0.4f);
    TapOn(w->btnClose);
    Seconds(0.4f);
    EXPECT_FALSE(w->hasOpen);
    // hasOpen is already false after the button, so without reopening, the check after the second
    // tap would prove nothing about the empty area.
    WindowMgr::Instance().OpenWindow<SettingWindow>();
    Seconds(0.4f);
    Tap({540, 60});
    Seconds(0.4f);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), kEnglish);
    EXPECT_DOUBLE_EQ(Coins(), kStartCoins);
}

}  // namespace
}  // namespace rewardtest
