// The upgrade window: what it lists, buying from a row, prices following the balance, the
// empty state, closing, and the tutorial finger of the customer step.
#include "ui/UpgradeWindow.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ToolMgr.h"
#include "model/GuideMgr.h"
#include "tests/ui/upgrade/UpgradeUiFixture.h"
#include "ui/UpgradeView.h"
#include "ui/ZunUILoopList.h"

namespace upgradeui {
namespace {

// Drives the window the way a player does: set levels, coins or the guide step, call Open, tap
// where a control is drawn, then read the window's public fields. Two index bases meet here:
// Upgrade(row) and TitleOf(row) count table rows from 1, while RowOf(w, i) and infoList[i] count
// listed items from 0 and skip what is already bought.
class UpgradeWindowTest : public UpgradeUiFixture {
protected:
    // Runs 30 frames after asking for the window, so callers see a settled layout and can tap at
    // drawn positions. The null check is not fatal: a test that goes on to use the result relies
    // on the window having opened.
    UpgradeWindow* Open() {
        WindowMgr::Instance().OpenWindow<UpgradeWindow>();
        Seconds(0.5f);  // the 0.25 s scale-in and the refresh one frame after opening
        UpgradeWindow* w = UpgradeWindow::Instance();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The row behaviour shown for item `i`, or null when its placeholder holds no row.
    static UpgradeView* RowOf(UpgradeWindow* w, int i) {
        ZunUILoopList* list = w->ZunUILoopList;
        // Placeholders outside the visible band have no child, so null is an ordinary answer for a
        // far item and callers must check it. Only the upper end of the range is tested; i must be
        // 0 or more.
        if (i >= static_cast<int>(list->cellList.size()) || !list->cellList[i]->child)
            return nullptr;
        return list->cellList[i]->child->gameObject()->GetComponent<UpgradeView>();
    }
    // Asks for activity in the whole hierarchy, so a control under a hidden parent counts as not
    // shown, and so does a null component.
    static bool Shown(eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
};

using UpgradeList = UpgradeWindowTest;

TEST_F(UpgradeList, ShowsTheUpgradesStillForSaleInTableOrder) {
    // Levels are set before opening, so the window has to leave these two rows out when it first
    // builds its list.
    Upgrade(2).SetLv(1);
    Upgrade(3).SetLv(1);
    UpgradeWindow* w = Open();
    ASSERT_EQ(w->infoList.size(), static_cast<size_t>(kUpgradeRows - 2));
    // Item 0 is row 1, then rows 4, 5, 6, ...
    int checked = 0;
    // With rows 2 and 3 gone, item 1 is row 4 (1 + 3) and the last item, 37, is row 40. The data
    // is compared for every item, the drawn texts only where a row object exists.
    for (int i = 0; i < static_cast<int>(w->infoList.size()); ++i) {
        const int row = i == 0 ? 1 : i + 3;
        EXPECT_EQ(w->infoList[i], &Upgrade(row)) << "item " << i;
        if (UpgradeView* view = RowOf(w, i)) {
            EXPECT_EQ(view->upgradeInfo, &Upgrade(row));
            EXPECT_EQ(view->txtTitle->text(), TitleOf(row));
            ++checked;
        }
    }
    // Without this count the test would still pass if no placeholder held a row, since the checks
    // on the views would be skipped.
    EXPECT_GE(checked, 4);  // the first rows are on screen
    EXPECT_TRUE(RowOf(w, 0) && Shown(RowOf(w, 0)));
    EXPECT_FALSE(Shown(w->txtComplete));
}

TEST_F(UpgradeList, OpensOnTheRealTemplateWithNothingLogged) {
    // The capture must exist before Open, or messages written while the template is being loaded
    // would be missed. Levels below Warning are allowed.
    eng::LogCapture log;
    UpgradeWindow* w = Open();
    for (const auto& r : log.records()) EXPECT_LT(r.level, eng::LogLevel::Warning) << r.text;
    ASSERT_NE(w->ZunUILoopList, nullptr);
    EXPECT_NE(w->viewPrefab, nullptr);
    // The template row stays inactive itself; the list takes it as its prefab, and the visible
    // rows are other objects.
    EXPECT_FALSE(w->viewPrefab->gameObject()->activeSelf());
    EXPECT_EQ(w->ZunUILoopList->prefab.Get(), w->viewPrefab);
}

TEST_F(UpgradeList, TheRowShowsIconDescriptionAndPrice) {
    coins().SetCoin(1000);
    UpgradeWindow* w = Open();
    UpgradeView* first = RowOf(w, 0);
    // Item 2 is table row 3, a profit upgrade: 3 % 3 is 0, so its profit is 2 and its cost 10 x 3
    // = 30. Item 0 is row 1, a customer upgrade with profit 1 and cost 10.
    UpgradeView* third = RowOf(w, 2);
    ASSERT_TRUE(first && third);
    ASSERT_NE(first->imgIcon->sprite(), nullptr);
    EXPECT_EQ(first->imgIcon->sprite()->name, "upgrade_customer");
    EXPECT_EQ(third->imgIcon->sprite()->name, "upgrade_profit");
    EXPECT_EQ(first->txtDesc->text(), "+1 customer");
    EXPECT_EQ(third->txtDesc->text(), "Earns x2");
    EXPECT_EQ(first->txtCost->text(), "10");
    EXPECT_EQ(third->txtCost->text(), "30");
}

TEST_F(UpgradeList, ATapOnARowsBuyButtonBuysItAndTheListDropsIt) {
    coins().SetCoin(25);
    UpgradeWindow* w = Open();
    UpgradeView* first = RowOf(w, 0);
    ASSERT_NE(first, nullptr);
    // The tap goes through screen coordinates and three frames, so it also covers hit testing on
    // the button. 25 coins less the cost of 10 leave 15.
    Tap(ScreenCentre(first->btnUpgrade->transform(), InterfaceCamera()));
    EXPECT_EQ(Upgrade(1).Lv(), 1);
    EXPECT_DOUBLE_EQ(coins().Coin(), 15);
    ASSERT_EQ(w->infoList.size(), static_cast<size_t>(kUpgradeRows - 1));
    EXPECT_EQ(w->infoList[0], &Upgrade(2));
    // The row is looked up again instead of through `first`, because after the purchase another
    // row object may stand at item 0.
    ASSERT_NE(RowOf(w, 0), nullptr);
    EXPECT_EQ(RowOf(w, 0)->txtTitle->text(), TitleOf(2));
    // 15 coins do not cover the new first row's 20.
    EXPECT_EQ(RowOf(w, 0)->txtCost->color(), ToolMgr::HexToColor("#8086A9"));
    EXPECT_TRUE(Shown(RowOf(w, 0)->imgUpgradeUnactive));
}

TEST_F(UpgradeList, ATapOnAGreyedBuyButtonBuysNothing) {
    // One coin short of row 1's cost of 10, the nearest whole balance that must still refuse.
    coins().SetCoin(9);
    UpgradeWindow* w = Open();
    UpgradeView* first = RowOf(w, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shown(first->imgUpgradeUnactive));
    // The tap lands on the button's centre while the grey image is shown, so level, balance and
    // list length must all stay as they were.
    Tap(ScreenCentre(first->btnUpgrade->transform(), InterfaceCamera()));
    EXPECT_EQ(Upgrade(1).Lv(), 0);
    EXPECT_DOUBLE_EQ(coins().Coin(), 9);
    EXPECT_EQ(w->infoList.size(), static_cast<size_t>(kUpgradeRows));
}

TEST_F(UpgradeList, ACoinChangeRecoloursPricesWithoutRebuildingTheList) {
    const eng::Color ok = ToolMgr::HexToColor("#007C69");
    const eng::Color notOk = ToolMgr::HexToColor("#8086A9");
    coins().SetCoin(0);
    UpgradeWindow* w = Open();
    UpgradeView* first = RowOf(w, 0);
    UpgradeView* second = RowOf(w, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->txtCost->color(), notOk);
    EXPECT_TRUE(Shown(first->imgUpgradeUnactive));
    // Both sizes are remembered to show that the later coin changes neither add placeholders nor
    // grow the pool of row objects.
    const size_t cells = w->ZunUILoopList->cellList.size();
    const size_t pool = w->ZunUILoopList->prefabList.size();

    // No frame runs between the coin change and the checks, so the rows must be recoloured within
    // the AddCoin call itself.
    coins().AddCoin(15);  // covers row 1 (10), not row 2 (20)
    EXPECT_EQ(first->txtCost->color(), ok);
    EXPECT_FALSE(Shown(first->imgUpgradeUnactive));
    EXPECT_EQ(second->txtCost->color(), notOk);
    EXPECT_TRUE(Shown(second->imgUpgradeUnactive));
    // The same rows on the same placeholders.
    EXPECT_EQ(RowOf(w, 0), first);
    EXPECT_EQ(RowOf(w, 1), second);
    EXPECT_EQ(w->ZunUILoopList->cellList.size(), cells);
    EXPECT_EQ(w->ZunUILoopList->prefabList.size(), pool);

    // Going back below 10 must grey the row again; the update works in both directions.
    coins().SetCoin(5);
    EXPECT_EQ(first->txtCost->color(), notOk);
    EXPECT_TRUE(Shown(first->imgUpgradeUnactive));
}

TEST_F(UpgradeList, WithEverythingBoughtTheListIsEmptyAndSaysSo) {
    for (int i = 1; i <= kUpgradeRows; ++i) Upgrade(i).SetLv(1);
    UpgradeWindow* w = Open();
    EXPECT_TRUE(w->infoList.empty());
    EXPECT_TRUE(Shown(w->txtComplete));
    // Placeholders may remain in cellList when nothing is for sale, so each is checked for holding
    // no row instead of expecting the list to have no cells.
    for (int i = 0; i < static_cast<int>(w->ZunUILoopList->cellList.size()); ++i)
        EXPECT_EQ(RowOf(w, i), nullptr);
}

TEST_F(UpgradeList, BuyingTheLastOneShowsTheCompleteText) {
    for (int i = 2; i <= kUpgradeRows; ++i) Upgrade(i).SetLv(1);
    // Exactly row 1's cost: a balance equal to the price is enough to buy.
    coins().SetCoin(10);
    UpgradeWindow* w = Open();
    EXPECT_FALSE(Shown(w->txtComplete));
    ASSERT_NE(RowOf(w, 0), nullptr);
    Tap(ScreenCentre(RowOf(w, 0)->btnUpgrade->transform(), InterfaceCamera()));
    EXPECT_EQ(Upgrade(1).Lv(), 1);
    EXPECT_TRUE(w->infoList.empty());
    EXPECT_TRUE(Shown(w->txtComplete));
    // The placeholder object is kept and only switched off, which is checked after two more
    // frames.
    Frames(2);
    EXPECT_FALSE(w->ZunUILoopList->cellList[0]->cell->gameObject()->activeSelf());
}

TEST_F(UpgradeList, TheCloseButtonClosesItAndAReopeningListsAfresh) {
    coins().SetCoin(10);
    UpgradeWindow* w = Open();
    Tap(ScreenCentre(w->btnClose->transform(), InterfaceCamera()));
    Seconds(0.5f);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // Changes the model while the window is shut, so the next opening has to build its list from
    // the current levels and not show the old one.
    Upgrade(1).Upgrade(false);  // bought elsewhere while closed
    // The result is not stored: the checks below read through the first `w`, which holds because
    // closing deactivates the window object and reopening uses it again.
    Open();
    ASSERT_NE(RowOf(w, 0), nullptr);
    EXPECT_EQ(RowOf(w, 0)->upgradeInfo, &Upgrade(2));
}

TEST_F(UpgradeList, OpenRowsFollowALanguageSwitch) {
    UpgradeWindow* w = Open();
    ASSERT_NE(RowOf(w, 0), nullptr);
    // No frame runs after the switch, so open rows must rewrite their texts during it. The
    // description is translated first and then filled, so "+{0} Kunde" becomes "+1 Kunde".
    SwitchToGerman({{"Upgrade 1", "Verbesserung 1"}, {"+{0} customer", "+{0} Kunde"}});
    EXPECT_EQ(RowOf(w, 0)->txtTitle->text(), "Verbesserung 1");
    EXPECT_EQ(RowOf(w, 0)->txtDesc->text(), "+1 Kunde");
    EXPECT_EQ(RowOf(w, 1)->txtTitle->text(), TitleOf(2));  // no German text: the key
}

using UpgradeGuide = UpgradeWindowTest;

TEST_F(UpgradeGuide, TheFingerPointsAtTheFirstAffordableCustomerRowOnScreen) {
    GuideMgr::Instance().SetGuideID(static_cast<int>(GuideType::UpgradeCustomer));
    Upgrade(1).SetLv(1);
    // Rows 2 and 3 (20 and 30 coins) are affordable but are not customer upgrades, and the next
    // customer row, 7, costs 70. Row 4 is therefore the only possible target.
    coins().SetCoin(45);  // row 4 (40, customer) is the first affordable customer upgrade
    UpgradeWindow* w = Open();
    ASSERT_NE(w->guideFingerTr, nullptr);
    UpgradeView* target = RowOf(w, 2);  // items: rows 2, 3, 4, ...
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->upgradeInfo, &Upgrade(4));
    EXPECT_TRUE(w->guideFingerTr->gameObject()->activeInHierarchy());
    eng::Transform* button = target->btnUpgrade->transform();
    EXPECT_EQ(w->guideFingerTr->parent(), button);
    // The finger hangs 0.75 world units below the button's position, whatever the row's place in
    // the list.
    const Vector3 expected = button->position() + Vector3(0, -0.75f, 0);
    EXPECT_NEAR(w->guideFingerTr->position().x, expected.x, 1e-4);
    EXPECT_NEAR(w->guideFingerTr->position().y, expected.y, 1e-4);
    // Angles are brought into 0 to 360 first, so a rotation reported as -45 or as 315 compares the
    // same.
    EXPECT_NEAR(std::fmod(w->guideFingerTr->eulerAngles().z + 360.0f, 360.0f), 315.0f, 0.01f);

    // 30 coins still pay for rows 2 and 3, which shows that the finger follows customer upgrades
    // and not just anything affordable.
    coins().SetCoin(30);  // no customer upgrade affordable any more
    EXPECT_FALSE(w->guideFingerTr->gameObject()->activeInHierarchy());
    coins().SetCoin(45);
    EXPECT_TRUE(w->guideFingerTr->gameObject()->activeInHierarchy());

    // Buying it moves the tutorial on, and the finger goes.
    Tap(ScreenCentre(button, InterfaceCamera()));
    EXPECT_EQ(Upgrade(4).Lv(), 1);
    EXPECT_EQ(GuideMgr::Instance().GuideID(), static_cast<int>(GuideType::UpgradeGrave));
    EXPECT_FALSE(w->guideFingerTr->gameObject()->activeInHierarchy());
}

TEST_F(UpgradeGuide, TheFingerDoesNotRideARowThatScrollsAwayToAnotherItem) {
    GuideMgr::Instance().SetGuideID(static_cast<int>(GuideType::UpgradeCustomer));
    Upgrade(1).SetLv(1);
    coins().SetCoin(45);  // only row 4 is an affordable customer upgrade
    UpgradeWindow* w = Open();
    ASSERT_TRUE(w->guideFingerTr->gameObject()->activeInHierarchy());
    // Far down: the row object that showed row 4 now shows a later item.
    ZunUILoopList* list = w->ZunUILoopList;
    // Movement is stopped first, so leftover scrolling cannot shift the position set on the next
    // line. 1 is the top of the list, so 0.2 lies near its end.
    list->scrollRect->StopMovement();
    list->scrollRect->SetVerticalNormalizedPosition(0.2f);
    Frames(3);
    ASSERT_EQ(RowOf(w, 2), nullptr);  // row 4's placeholder is out of the band
    // Two outcomes are accepted: the finger is hidden, or it still sits on a row showing upgrade
    // 4. Three parents up from the finger, past the button and its container, is the object
    // carrying the UpgradeView.
    if (w->guideFingerTr->gameObject()->activeInHierarchy()) {
        auto* row = w->guideFingerTr->parent()->parent()->parent()->gameObject();
        ASSERT_NE(row->GetComponent<UpgradeView>(), nullptr);
        EXPECT_EQ(row->GetComponent<UpgradeView>()->upgradeInfo, &Upgrade(4));
    }
    // Back up: the finger is on row 4 again.
    list->scrollRect->SetVerticalNormalizedPosition(1.0f);
    Frames(3);
    ASSERT_NE(RowOf(w, 2), nullptr);
    EXPECT_TRUE(w->guideFingerTr->gameObject()->activeInHierarchy());
    // The parent is compared with the button of whichever row object shows row 4 now, which need
    // not be the one from before the scroll.
    EXPECT_EQ(w->guideFingerTr->parent(), RowOf(w, 2)->btnUpgrade->transform());
}

TEST_F(UpgradeGuide, OutsideTheCustomerStepThereIsNoFinger) {
    for (int step : {0, 2, 3, 4}) {
        GuideMgr::Instance().SetGuideID(step);
        // 1000 coins cover even the dearest row (400), so a missing finger can only come from the
        // guide step and not from the balance.
        coins().SetCoin(1000);
        UpgradeWindow* w = Open();
        EXPECT_FALSE(w->guideFingerTr->gameObject()->activeInHierarchy()) << "step " << step;
        // The window is closed and given 30 frames before the next step, so each step is tested on
        // a new opening.
        WindowMgr::Instance().CloseWindow<UpgradeWindow>();
        Seconds(0.5f);
    }
}

}  // namespace
}  // namespace upgradeui
