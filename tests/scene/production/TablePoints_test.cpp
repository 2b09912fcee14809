// Table points as the workers' dispatch and the workers use them: finding a free point,
// reserving it, cooking on it, boxing and freeing it; the carcass cut piece by piece; the
// station pulse; and every pooled item given back when the world is cleared.
#include "tests/scene/production/StationFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "tests/support/AllocationCounter.h"

namespace stations {
namespace {

class TablePoints : public StationFixture {
protected:
    void SetUp() override {
        Boot();
        FinishTutorial();
    }
    // Line `productID` at `level` with every crate opened.
    void OpenLine(int productID, int level) {
        LevelTo(productID, level);
        for (auto& p : Station(productID - 1).pointList)
            if (p->boxOpen) p->boxOpen->ClickCallback();
    }
};

TEST_F(TablePoints, AFreePointIsFoundAndAReservedOneIsNeverHandedTwice) {
    OpenLine(1, 10);  // two points
    ProductionPoint* first = area->GetCanUsePoint(1);
    ASSERT_EQ(first, &Point(0, 0));
    first->Use();
    ProductionPoint* second = area->GetCanUsePoint(1);
    ASSERT_EQ(second, &Point(0, 1));
    second->Use();
    EXPECT_EQ(area->GetCanUsePoint(1), nullptr);
    // Released, the first is free again and found first.
    first->Reset();
    EXPECT_TRUE(first->CanUse());
    EXPECT_EQ(area->GetCanUsePoint(1), first);
    second->Reset();
    EXPECT_EQ(area->GetCanUsePoint(1), first);
}

TEST_F(TablePoints, NoPointForAProductWithoutAStationOrWithHiddenPoints) {
    const struct {
        const char* label;
        int productID;
    } cases[] = {{"locked line", 2}, {"no such product", 99}, {"no product", 0}};
    OpenLine(1, 1);
    for (const auto& c : cases) EXPECT_EQ(area->GetCanUsePoint(c.productID), nullptr) << c.label;
    // A point under its crate cannot be used either.
    LevelTo(1, 10);
    Point(0, 0).Use();
    EXPECT_EQ(area->GetCanUsePoint(1), nullptr);
}

TEST_F(TablePoints, TheWorkersSpotIsOneUnitAlongThePointsForward) {
    eng::Transform* tr = Point(2, 1).ItemGO->transform();
    ExpectNear(Point(2, 1).GetPoint(), tr->position() + tr->forward(), "one unit ahead");
    // Station 2 at x = 8, its middle point at (0, 0, -2.5) under it.
    ExpectNear(Point(2, 1).GetPoint(), eng::Vector3(8, 0, -1.5f), "fixture position");
}

TEST_F(TablePoints, CookingPutsTheProductOnTheTableThenTheBoxAndResetGivesBothBack) {
    OpenLine(1, 1);
    ProductionPoint& p = Point(0, 0);
    p.Use();
    p.SpawnItem(1);
    ASSERT_NE(p.productGo, nullptr);
    EXPECT_EQ(p.productGo->name(), "Product_1(Clone)");
    EXPECT_EQ(p.productGo->transform()->parent(), p.itemParent);
    ExpectNear(p.productGo->transform()->localPosition(), eng::Vector3(0), "on the item parent");
    EXPECT_NEAR(p.productGo->transform()->localScale().x, 0.0f, 1e-4f);
    ASSERT_NE(p.animProduct, nullptr);
    EXPECT_TRUE(p.animProduct->GetBool("Cooking"));
    Seconds(0.125f);
    const float half = p.productGo->transform()->localScale().x;
    EXPECT_GT(half, 0.1f);
    EXPECT_LT(half, 1.0f);
    Seconds(0.15f);
    EXPECT_NEAR(p.productGo->transform()->localScale().x, 1.0f, 1e-4f);

    Seconds(1.1f);  // the crate's puff is back in the pool
    const int smokes = Idle("RoundSmoke(Clone)");
    ASSERT_GE(smokes, 1);
    p.ShowBox();
    EXPECT_EQ(Idle("RoundSmoke(Clone)"), smokes - 1);
    ASSERT_NE(p.boxGo, nullptr);
    EXPECT_EQ(p.boxGo->transform()->parent(), p.itemParent);
    ExpectNear(p.boxGo->transform()->localPosition(), eng::Vector3(0), "box on the item parent");
    EXPECT_NE(p.productGo, nullptr);  // the product stays until the worker takes the box
    Seconds(1.1f);
    EXPECT_EQ(Idle("RoundSmoke(Clone)"), smokes);  // the 1 s puff went back

    eng::GameObject* product = p.productGo;
    eng::GameObject* box = p.boxGo;
    const int idleProducts = Idle("Product_1(Clone)");
    const int idleBoxes = Idle("box(Clone)");
    p.Reset();
    EXPECT_FALSE(p.inUse);
    EXPECT_EQ(p.productGo, nullptr);
    EXPECT_EQ(p.boxGo, nullptr);
    EXPECT_FALSE(product->activeSelf());
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(Idle("Product_1(Clone)"), idleProducts + 1);
    EXPECT_EQ(Idle("box(Clone)"), idleBoxes + 1);
    EXPECT_EQ(area->GetCanUsePoint(1), &p);
}

TEST_F(TablePoints, ASecondProductOnTheSameTableReplacesTheFirst) {
    OpenLine(1, 1);
    ProductionPoint& p = Point(0, 0);
    p.SpawnItem(1);
    eng::GameObject* first = p.productGo;
    p.SpawnItem(2);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(p.productGo->name(), "Product_2(Clone)");
    EXPECT_EQ(Idle("Product_1(Clone)"), 1);
}

TEST_F(TablePoints, TheWorkersCutAndDirtCallsReachTheGrillAndTheTable) {
    OpenLine(1, 1);
    Frames(60);  // the grill has appeared and idles
    eng::Animator* grill = Station(0).animGrill;
    ASSERT_NE(grill, nullptr);
    EXPECT_FALSE(grill->IsInState("Cut"));
    Point(0, 0).PlayModelScale();
    Frames(1);
    EXPECT_TRUE(grill->IsInState("Cut"));
    EXPECT_FALSE(Point(0, 0).psDirty->isPlaying());
    Point(0, 0).PlayDirtyFx();
    EXPECT_TRUE(Point(0, 0).psDirty->isPlaying());
}

TEST_F(TablePoints, TheCarcassGoesPieceByPieceAndGrowsBackWhole) {
    OpenLine(1, 1);
    Frames(60);
    ProductionView& st = Station(0);
    ASSERT_EQ(st.animalModelList.size(), 3u);
    auto shownPieces = [&] {
        std::string s;
        for (eng::Transform* m : st.animalModelList) s += Shown(m) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shownPieces(), "100");
    eng::Animator* grill = st.animGrill;

    st.CurAnimalSteak();
    EXPECT_EQ(shownPieces(), "010");
    Frames(1);
    EXPECT_TRUE(grill->IsInState("Cut"));
    grill->Rebind();
    st.CurAnimalSteak();
    EXPECT_EQ(shownPieces(), "001");
    Frames(1);
    EXPECT_TRUE(grill->IsInState("Cut"));
    grill->Rebind();

    // The third cut: no "Cut", the carcass shrinks away, then piece 0 grows back.
    st.CurAnimalSteak();
    EXPECT_EQ(st.curShowModelID, 0);
    EXPECT_EQ(shownPieces(), "001");
    Frames(1);
    EXPECT_FALSE(grill->IsInState("Cut"));
    Seconds(0.24f);
    EXPECT_LT(st.animalParent->localScale().x, 0.1f);
    Seconds(0.05f);
    EXPECT_EQ(shownPieces(), "100");
    EXPECT_LT(st.animalParent->localScale().x, 0.5f);
    Seconds(0.25f);
    EXPECT_NEAR(st.animalParent->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(shownPieces(), "100");
}

TEST_F(TablePoints, ACutDuringTheRegrowthStopsItAtFullSize) {
    OpenLine(1, 1);
    ProductionView& st = Station(0);
    for (int i = 0; i < 3; ++i) st.CurAnimalSteak();
    Seconds(0.1f);
    st.CurAnimalSteak();  // piece 1, and the carcass at full size at once
    EXPECT_NEAR(st.animalParent->localScale().x, 1.0f, 1e-4f);
    Seconds(0.6f);
    EXPECT_NEAR(st.animalParent->localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(Shown(st.animalModelList[1]));
    EXPECT_FALSE(Shown(st.animalModelList[0]));
}

TEST_F(TablePoints, TheStationPulsesToOnePointOneAndBackInFourTenths) {
    ProductionView& st = Station(1);
    st.PlayModelScale();
    EXPECT_NEAR(st.modelTr->localScale().x, 1.0f, 1e-4f);
    Seconds(0.2f);
    EXPECT_NEAR(st.modelTr->localScale().x, 1.1f, 0.01f);
    // A pulse started mid-way starts again from 1.
    st.PlayModelScale();
    EXPECT_NEAR(st.modelTr->localScale().x, 1.0f, 1e-4f);
    Seconds(0.45f);
    EXPECT_NEAR(st.modelTr->localScale().x, 1.0f, 1e-4f);
}

TEST_F(TablePoints, ClearingTheWorldGivesEveryPooledItemBack) {
    OpenLine(1, 25);  // three tables
    LevelTo(2, 10);   // line 2: a crate over its second point
    Point(1, 0).boxOpen->ClickCallback();
    ASSERT_TRUE(CrateShown(1, 1));
    Point(0, 0).Use();
    Point(0, 0).SpawnItem(1);
    Point(0, 1).Use();
    Point(0, 1).SpawnItem(1);
    Point(0, 1).ShowBox();

    const int tablesOut = 5 * 3;
    EXPECT_EQ(Idle("Table_100(Clone)"), 0);
    const int idleCrates = Idle("Production_lock(Clone)");
    area->ClearData();
    EXPECT_EQ(Idle("Table_100(Clone)"), tablesOut);
    EXPECT_EQ(Idle("Product_1(Clone)"), 2);
    EXPECT_EQ(Idle("box(Clone)"), 1);
    EXPECT_EQ(Idle("Production_lock(Clone)"), idleCrates + 1);
    EXPECT_FALSE(Shown(area->ItemGO));
    for (int s = 0; s < 6; ++s) EXPECT_FALSE(Shown(Station(s).ItemGO)) << s;

    // Built again, it takes the same objects back out: nothing new is made.
    area->SetData();
    EXPECT_EQ(Idle("Table_100(Clone)"), 0);
    area->ClearData();
    EXPECT_EQ(Idle("Table_100(Clone)"), tablesOut);
}

TEST_F(TablePoints, WarmFramesOfCookingAndCuttingAllocateNothing) {
    OpenLine(1, 10);
    // One cycle: reserve, cut, cook, box, free, on both points; the hints; frames.
    auto cycle = [&] {
        for (int i = 0; i < 2; ++i) {
            ProductionPoint* p = area->GetCanUsePoint(1);
            ASSERT_NE(p, nullptr);
            p->Use();
            Station(0).CurAnimalSteak();
            p->PlayModelScale();
            p->SpawnItem(1);
            Frames(10);
            p->ShowBox();
            p->PlayDirtyFx();
            Frames(10);
            p->Reset();
        }
        Station(0).PlayModelScale();
        area->RefreshCash();
        area->OnUpdate();
        Frames(70);
    };
    for (int i = 0; i < 4; ++i) cycle();
    gg::test::AllocationScope allocations;
    for (int i = 0; i < 4; ++i) cycle();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace stations
