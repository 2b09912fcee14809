// The recycling list under the upgrade window: a fixed pool of rows while a long list
// scrolls, every row on screen showing its own item, the visible band, placeholders kept and
// hidden when the count changes, and no allocation while a warm list scrolls.
#include "ui/ZunUILoopList.h"

#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/upgrade/UpgradeUiFixture.h"
#include "ui/UpgradeView.h"
#include "ui/UpgradeWindow.h"

namespace upgradeui {
namespace {

// Rows are 200 high with 16 between them; the view is 1290 high, widened by 50 each way.
constexpr int kMostRowsInBand = (1290 + 2 * 50) / 216 + 2;

class LoopList : public UpgradeUiFixture {
protected:
    void SetUp() override {
        UpgradeUiFixture::SetUp();
        coins().SetCoin(0);
        WindowMgr::Instance().OpenWindow<UpgradeWindow>();
        Seconds(0.5f);
        window = UpgradeWindow::Instance();
        ASSERT_NE(window, nullptr);
        list = window->ZunUILoopList;
        ASSERT_NE(list, nullptr);
    }

    // Screen centre of the scroll view.
    Vector2 ListCentre() const { return ScreenCentre(list->transform(), InterfaceCamera()); }
    // A drag on the list by `dy` pixels (positive: the content moves up, later items come
    // into view), then the list settles.
    void Scroll(float dy) {
        const Vector2 c = ListCentre();
        platform->Drag({c.x, c.y - dy * 0.5f}, {c.x, c.y + dy * 0.5f}, 20);
        Seconds(1.5f);
    }

    // Every placeholder in the band holds a row showing its own item at its origin, every
    // other one holds none.
    void ExpectRowsMatchItems() {
        for (int i = 0; i < list->showCount; ++i) {
            const ZunUILoopListCellView& cell = *list->cellList[i];
            const bool inRange = list->InRange(cell);
            ASSERT_EQ(cell.child != nullptr, inRange) << "item " << i;
            if (!cell.child) continue;
            auto* view = cell.child->gameObject()->GetComponent<UpgradeView>();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->upgradeInfo, window->infoList[i]) << "item " << i;
            EXPECT_EQ(view->txtTitle->text(), TitleOf(i + 1)) << "item " << i;
            EXPECT_EQ(cell.child->parent(), cell.cell);
            EXPECT_EQ(cell.child->localPosition(), Vector3(0.0f));
            EXPECT_TRUE(cell.child->gameObject()->activeInHierarchy());
        }
    }
    int RowsHeld() const {
        int n = 0;
        for (const auto& cell : list->cellList) n += cell->child != nullptr;
        return n;
    }

    UpgradeWindow* window = nullptr;
    ZunUILoopList* list = nullptr;
};

TEST_F(LoopList, ALongListKeepsAFixedPoolAndEveryRowOnScreenShowsItsItem) {
    ASSERT_EQ(list->showCount, kUpgradeRows);
    ASSERT_EQ(list->cellList.size(), static_cast<size_t>(kUpgradeRows));
    ExpectRowsMatchItems();
    EXPECT_LE(static_cast<int>(list->prefabList.size()), kMostRowsInBand);
    EXPECT_TRUE(list->cellList[0]->child);
    EXPECT_FALSE(list->cellList[kUpgradeRows - 1]->child);

    std::vector<size_t> pools;
    for (int i = 0; i < 12; ++i) {
        Scroll(600);
        ExpectRowsMatchItems();
        pools.push_back(list->prefabList.size());
    }
    EXPECT_TRUE(list->cellList[kUpgradeRows - 1]->child);  // the end was reached
    EXPECT_FALSE(list->cellList[0]->child);
    for (int i = 0; i < 12; ++i) {
        Scroll(-600);
        ExpectRowsMatchItems();
        pools.push_back(list->prefabList.size());
    }
    EXPECT_TRUE(list->cellList[0]->child);
    for (size_t pool : pools) {
        EXPECT_LE(static_cast<int>(pool), kMostRowsInBand);
        EXPECT_EQ(pool, pools.front());
    }
    EXPECT_LE(RowsHeld(), kMostRowsInBand);
}

// Counts the fill calls and forwards them to the window.
struct FillRecorder {
    UpgradeWindow* window = nullptr;
    std::vector<int> items;
    void Fill(eng::Transform* tr, int cellID) {
        items.push_back(cellID);
        window->LoopListUpdate(tr, cellID);
    }
};

TEST_F(LoopList, ScrollingFillsOnlyRowsThatChangeHands) {
    FillRecorder recorder{window, {}};
    list->InitMsg({&recorder, &FillRecorder::Fill});
    std::vector<eng::Transform*> before;
    for (const auto& cell : list->cellList) before.push_back(cell->child);
    // Half-way down at once, without a fling carrying rows in and out again.
    list->scrollRect->StopMovement();
    list->scrollRect->SetVerticalNormalizedPosition(0.5f);
    Frames(2);
    ASSERT_FALSE(recorder.items.empty());
    for (int item : recorder.items) {
        // Only placeholders that had no row before and hold one now were filled.
        EXPECT_EQ(before[item], nullptr) << "item " << item;
        EXPECT_NE(list->cellList[item]->child, nullptr) << "item " << item;
    }
    recorder.items.clear();
    Scroll(20);  // less than any row's way into or out of the band
    Scroll(-20);
    EXPECT_TRUE(recorder.items.empty());
    ExpectRowsMatchItems();
    list->InitMsg({window, &UpgradeWindow::LoopListUpdate});
}

TEST_F(LoopList, TheBandIsTheViewWidenedByHideOffset) {
    const float h = list->srSize.y;
    ASSERT_GT(h, 0);
    ASSERT_EQ(list->hideOffset, 50);
    struct Case {
        float y;  // placeholder centre in the view's local space
        bool inRange;
    } cases[] = {
        {h * 0.5f + 40, true},   // 40 above the top edge
        {h * 0.5f + 60, false},  // 60 above
        {0, true},               // the middle
        {-h * 0.5f - 40, true},  // 40 below the bottom edge
        {-h * 0.5f - 60, false},
    };
    eng::GameObject* probe = eng::Scene::Instance()->CreateGameObject(
        "probe", std::make_unique<eng::RectTransform>(), list->transform());
    ZunUILoopListCellView cell(probe->transform(), true);
    for (const Case& c : cases) {
        probe->transform()->SetLocalPosition({0, c.y, 0});
        EXPECT_EQ(list->InRange(cell), c.inRange) << "y " << c.y;
    }
}

TEST_F(LoopList, ShrinkingHidesSurplusPlaceholdersAndGrowingBackMakesNoNewOnes) {
    list->ShowList(4, true);
    list->RefreshList(true);
    for (int i = 4; i < kUpgradeRows; ++i) {
        EXPECT_FALSE(list->cellList[i]->cell->gameObject()->activeSelf()) << i;
        EXPECT_EQ(list->cellList[i]->child, nullptr) << i;
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(list->cellList[i]->cell->gameObject()->activeSelf());
    list->ShowList(kUpgradeRows, true);
    EXPECT_EQ(list->cellList.size(), static_cast<size_t>(kUpgradeRows));
    Frames(2);
    list->RefreshList(true);
    ExpectRowsMatchItems();
}

TEST_F(LoopList, NoItemsHidesEveryPlaceholderAndReleasesEveryRow) {
    list->ShowList(0, true);
    list->RefreshList(true);
    EXPECT_EQ(RowsHeld(), 0);
    for (const auto& cell : list->cellList) EXPECT_FALSE(cell->cell->gameObject()->activeSelf());
    for (eng::Transform* row : list->prefabList) EXPECT_FALSE(row->gameObject()->activeSelf());
}

TEST_F(LoopList, AnOpenListAllocatesNothingPerFrame) {
    Frames(30);
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        Frames(300);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(LoopList, ScrollingAWarmListAllocatesNothing) {
    // Warm: every row object has shown the items around it both ways.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 12; ++i) Scroll(600);
        for (int i = 0; i < 12; ++i) Scroll(-600);
    }
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        for (int i = 0; i < 12; ++i) Scroll(600);
        for (int i = 0; i < 12; ++i) Scroll(-600);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    ExpectRowsMatchItems();
}

}  // namespace
}  // namespace upgradeui
