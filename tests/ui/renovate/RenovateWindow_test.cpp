// The renovate window on the real content: what it shows for the next world, when its button
// renovates, and a tap where the button is drawn.
#include "tests/ui/renovate/RenovateFixture.h"

#include "engine/log/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "refdata/LanguageMgr.h"
#include "refdata/SystemLanguage.h"
#include "ui/RenovateWindow.h"
#include "ui/WorldMaskWindow.h"

namespace renovate {
namespace {

using Renovate = GameFixture;

// A null control counts as not shown, so a false result alone does not prove that the control
// exists; the template test below checks the pointers. A control under a hidden parent is not
// shown either.
bool Shown(eng::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

// EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning void. A
// failure here does not stop the test, so callers assert the result before they use it.
RenovateWindow* Open() {
    WindowMgr::Instance().OpenWindow<RenovateWindow>();
    RenovateWindow* w = RenovateWindow::Instance();
    EXPECT_NE(w, nullptr);
    return w;
}

TEST_F(Renovate, TemplateLoadsWithEveryControlAndNoErrorLogged) {
    Boot();
    // Created after Boot, so the count concerns the opening of the window and not the start-up.
    eng::LogCapture cap;
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(cap.ErrorCount(), 0);
    EXPECT_NE(w->btnClose, nullptr);
    EXPECT_NE(w->btnRenovate, nullptr);
    EXPECT_NE(w->imgRenovateUnactive, nullptr);
    EXPECT_NE(w->txtRenovateCost, nullptr);
    EXPECT_NE(w->txtRenovateLock, nullptr);
    EXPECT_NE(w->txtDesc, nullptr);
    EXPECT_NE(w->imgWorld, nullptr);
    EXPECT_NE(w->txtWorldName, nullptr);
}

TEST_F(Renovate, ShowsTheNextWorldsNameIconAndPriceInTheCurrentLanguage) {
    Boot();
    LanguageMgr::Instance().SetCurLang(static_cast<int>(SystemLanguage::German));
    MaxAllLines();
    SetCoin(kWorld101Price);
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // World 101 of world.txt: "Crypt Steakhouse", icon world_101; German from language.txt.
    EXPECT_EQ(w->txtWorldName->text(), "Gruft-Steakhaus");
    ASSERT_NE(w->imgWorld->sprite(), nullptr);
    EXPECT_EQ(w->imgWorld->sprite()->name, "world_101");
    EXPECT_TRUE(Shown(w->txtRenovateCost));
    EXPECT_EQ(w->txtRenovateCost->text(), "20B");
    EXPECT_FALSE(Shown(w->txtRenovateLock));
    EXPECT_FALSE(Shown(w->txtDesc));
    // A switch of language while the window is open rewrites its bound texts at once.
    LanguageMgr::Instance().SetCurLang(static_cast<int>(SystemLanguage::French));
    EXPECT_EQ(w->txtWorldName->text(), "Steakhouse de la Crypte");
}

TEST_F(Renovate, BelowTheMaximumTheRequirementShowsAndTheButtonDoesNothingWhateverTheBalance) {
    Boot();
    LanguageMgr::Instance().SetCurLang(static_cast<int>(SystemLanguage::German));
    MaxAllLines();
    // One grill at 49 of 50 is enough to leave the world incomplete; the balance set next is far
    // above the price, so only the missing level holds the button back.
    ProductionMgr::Instance().GetCurGroup()->GetInfo(1)->SetLv(kFirstWorldMaxLv - 1);
    SetCoin(1e15);
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w->txtDesc));
    EXPECT_EQ(w->txtDesc->text(), "Bring erst alle Grills auf Stufe 50!");
    EXPECT_TRUE(Shown(w->txtRenovateLock));
    EXPECT_EQ(w->txtRenovateLock->text(), "Verbessern");
    EXPECT_FALSE(Shown(w->txtRenovateCost));
    EXPECT_TRUE(Shown(w->imgRenovateUnactive));
    EXPECT_FALSE(w->btnRenovate->interactable);
    // Half a second is 30 frames: the open animation has to be over before the tap point is
    // computed from the button's rectangle.
    Seconds(0.5f);
    TapOn(w->btnRenovate->transform());
    // 180 frames, time enough for a wrongly started renovation to switch the world and show up in
    // the checks below.
    Seconds(3 * kCoverSeconds);
    EXPECT_FALSE(WorldMaskWindow::Instance()->hasOpen);
    EXPECT_EQ(CurWorld(), kFirstWorld);
    EXPECT_EQ(Coin(), 1e15);
    EXPECT_TRUE(w->hasOpen);
}

// The button's state for each combination of completeness, balance and place in the chain.
struct ButtonCase {
    const char* name;
    int world;
    bool complete;
    double coins;
    bool active;       // the greyed image hidden and the button interactable
    bool costShown;    // the price instead of the caption
    // Null where the price shows instead; the text is then not compared.
    const char* lock;  // the caption (English), when shown
};
// One coin short is 19,999,999,999 against 20,000,000,000. The last world gets 1e18 coins, so that
// when complete it is the lack of a next world, not the balance, that keeps the button grey. Its
// incomplete case shows that the level requirement's caption wins over "Coming soon".
constexpr ButtonCase kButtonCases[] = {
    {"below maximum, rich", kFirstWorld, false, 1e15, false, false, "Upgrade"},
    {"complete, one coin short", kFirstWorld, true, kWorld101Price - 1, false, true, nullptr},
    {"complete, exactly the price", kFirstWorld, true, kWorld101Price, true, true, nullptr},
    {"last world complete, rich", kLastWorld, true, 1e18, false, false, "Coming soon"},
    {"last world below maximum", kLastWorld, false, 1e18, false, false, "Upgrade"},
};

TEST_F(Renovate, ButtonIsActiveExactlyWhenCompleteWithANextWorldAndEnoughCoins) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        // The save outlives a pass of the loop, and a pass that renovates changes it, so it is
        // emptied first. The world is written before Boot because the game starts from the save as
        // it stands.
        LocalSave::DeleteAll();
        LocalSave::SetInt(WorldMgr::CUR_WORLD_ID_KEY, c.world);
        Boot();
        ASSERT_EQ(CurWorld(), c.world);
        LanguageMgr::Instance().SetCurLang(static_cast<int>(SystemLanguage::English));
        MaxAllLines();
        if (!c.complete) ProductionMgr::Instance().GetCurGroup()->infoDic.front()->SetLv(1);
        SetCoin(c.coins);
        RenovateWindow* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(!Shown(w->imgRenovateUnactive), c.active);
        EXPECT_EQ(w->btnRenovate->interactable, c.active);
        EXPECT_EQ(Shown(w->txtRenovateCost), c.costShown);
        EXPECT_EQ(Shown(w->txtRenovateLock), !c.costShown);
        if (c.lock) {
            EXPECT_EQ(w->txtRenovateLock->text(), c.lock);
        }
        EXPECT_EQ(Shown(w->txtDesc), !c.complete);
        EXPECT_EQ(Shown(w->txtWorldName), c.world != kLastWorld);
        // Pressing it opens the mask exactly when it is active.
        w->OnRenovateClick();
        // The handler was called directly, past the button's interactable flag, so in the greyed
        // cases it has to refuse by itself.
        EXPECT_EQ(WorldMaskWindow::Instance()->hasOpen, c.active);
        Seconds(3 * kCoverSeconds);
        EXPECT_EQ(CurWorld(), c.active ? c.world + 1 : c.world);
        // Boot builds a whole new app, so the current one is taken down by hand between cases.
        // gtest calls TearDown once more after the body; app is null by then and the steps that
        // need it are skipped.
        TearDown();
    }
}

TEST_F(Renovate, AGoldChangeThatReachesThePriceActivatesTheButtonAndASpendGreysItAgain) {
    Boot();
    MaxAllLines();
    SetCoin(kWorld101Price - 1);
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w->imgRenovateUnactive));
    // 19,999,999,999 + 1 is exactly the price, which is enough. No frame runs before the checks,
    // so the window has to react within the AddCoin call.
    CurrencyMgr::Instance().AddCoin(1);
    EXPECT_FALSE(Shown(w->imgRenovateUnactive));
    EXPECT_TRUE(w->btnRenovate->interactable);
    CurrencyMgr::Instance().AddCoin(-1);
    EXPECT_TRUE(Shown(w->imgRenovateUnactive));
    EXPECT_FALSE(w->btnRenovate->interactable);
}

TEST_F(Renovate, TheLastGrillLevelBoughtWhileOpenShowsThePrice) {
    Boot();
    MaxAllLines();
    ProductionInfo* first = ProductionMgr::Instance().GetCurGroup()->GetInfo(1);
    first->SetLv(kFirstWorldMaxLv - 1);
    // 40B: the last level may cost up to 20B and the balance still covers the renovation, as the
    // final check needs.
    SetCoin(kWorld101Price * 2);
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w->txtDesc));
    first->Upgrade();  // to the maximum: ProductionUpgrade
    EXPECT_FALSE(Shown(w->txtDesc));
    EXPECT_TRUE(Shown(w->txtRenovateCost));
    EXPECT_FALSE(Shown(w->imgRenovateUnactive));
}

TEST_F(Renovate, ATapWhereTheButtonIsDrawnRenovatesIntoTheNextWorld) {
    Boot();
    MaxAllLines();
    SetCoin(kWorld101Price + 500);
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    Seconds(0.5f);  // the open animation has ended
    TapOn(w->btnRenovate->transform());
    // TapOn runs four frames, about 0.07 s of the one-second cover: enough to dispatch the click
    // and open the mask, too few to switch the world.
    EXPECT_TRUE(WorldMaskWindow::Instance()->hasOpen);
    EXPECT_EQ(CurWorld(), kFirstWorld);  // not before the cover has closed
    Seconds(3 * kCoverSeconds);
    EXPECT_EQ(CurWorld(), kFirstWorld + 1);
    EXPECT_EQ(Coin(), 6);
    EXPECT_TRUE(LocalSave::GetBool("WORLD_UNLOCK_101"));
    EXPECT_EQ(LocalSave::GetInt(WorldMgr::CUR_WORLD_ID_KEY), kFirstWorld + 1);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_FALSE(WorldMaskWindow::Instance()->hasOpen);
}

TEST_F(Renovate, ATapOnTheCloseButtonClosesWithoutBuying) {
    Boot();
    MaxAllLines();
    // Exactly the price, so a renovation would be possible and the unchanged world and balance
    // show that closing bought nothing.
    SetCoin(kWorld101Price);
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    Seconds(0.5f);
    TapOn(w->btnClose->transform());
    EXPECT_FALSE(w->hasOpen);
    Seconds(3 * kCoverSeconds);
    EXPECT_EQ(CurWorld(), kFirstWorld);
    EXPECT_EQ(Coin(), kWorld101Price);
}

// A purchase between the tap and the end of the cover that leaves too few coins must not
// drive the balance below zero: nothing is bought, and the window still closes.
TEST_F(Renovate, ARenovationNoLongerAffordableWhenTheCoverHasClosedBuysNothing) {
    Boot();
    MaxAllLines();
    SetCoin(kWorld101Price);
    RenovateWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->OnRenovateClick();
    ASSERT_TRUE(WorldMaskWindow::Instance()->hasOpen);
    // The click passed with exactly 20B; one coin less while the cover closes must make the
    // purchase fail, so the balance has to be checked again when the cover has closed.
    CurrencyMgr::Instance().AddCoin(-1);
    eng::LogCapture cap;
    Seconds(3 * kCoverSeconds);
    EXPECT_EQ(CurWorld(), kFirstWorld);
    EXPECT_EQ(Coin(), kWorld101Price - 1);
    EXPECT_EQ(cap.Count("RenovateWindow: the renovation is no longer possible; nothing bought"), 1);
    EXPECT_FALSE(w->hasOpen);
}

}  // namespace
}  // namespace renovate
