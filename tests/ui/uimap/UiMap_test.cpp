// The map of tappable things on the real content, headless at 1080 x 1920: what it lists for
// each screen, that a tap at the centre of a listed rectangle reaches that very thing, that
// hidden things are left out, how window points relate to framebuffer pixels, and the file it
// keeps (valid JSON, replaced whole, written only on a change and at most a few times a
// second, a write failure logged once).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "framework/Util.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/UpgradeGroup.h"
#include "model/UpgradeInfo.h"
#include "model/UpgradeMgr.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/support/AllocationCounter.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/FlyRewardProxy.h"
#include "ui/UiMap.h"
#include "ui/UiMapWriter.h"
#include "ui/UpgradeView.h"

namespace maintest {
namespace {

namespace fs = std::filesystem;

constexpr UiMapWindow kScreen{1080, 1920, 1080, 1920};

class UiMapOnTheGame : public MainScreenFixture {
protected:
    const UiMap& Collect(const UiMapWindow& window = kScreen) {
        map.Collect(window);
        return map;
    }
    // The listed item whose path ends with `tail`, if any.
    std::optional<UiMapItem> Item(std::string_view tail) {
        for (const UiMapItem& item : map.items()) {
            const std::string path = UiMap::PathOf(item.object);
            if (path.size() >= tail.size() && path.ends_with(tail)) return item;
        }
        return std::nullopt;
    }
    std::optional<UiMapItem> RowTitled(std::string_view title) const {
        for (const UiMapItem& item : map.items())
            if (item.kind == UiMapKind::Row && item.text && *item.text == title) return item;
        return std::nullopt;
    }
    int CountOf(UiMapKind kind) const {
        int n = 0;
        for (const UiMapItem& item : map.items()) n += item.kind == kind;
        return n;
    }
    // A tap at the centre of a listed rectangle, turned back into the engine's screen points.
    void TapCentre(const UiMapItem& item) {
        const float x = item.x + item.w * 0.5f;
        const float y = 1920.0f - (item.y + item.h * 0.5f);
        platform->Tap({x, y});
        Frames(40);  // the tap, then the panel's and window's opening animations
    }
    ProductionView* FirstStation() {
        WorldView* view = WorldViewMgr::Instance()->curWorldView;
        return view ? view->ProductionAreaView->productionViews.front().get() : nullptr;
    }

    UiMap map;
};

TEST_F(UiMapOnTheGame, AFreshMainScreenListsTheGearAndTheStationsOnly) {
    Boot();
    Collect();
    const std::optional<UiMapItem> gear = Item("Win_MainWindow/Root/btnSetting");
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->kind, UiMapKind::Button);
    EXPECT_TRUE(gear->interactable);
    // Before the first step the upgrade, renovate and boost buttons are hidden.
    EXPECT_FALSE(Item("Bottom/btnUpgrade"));
    EXPECT_FALSE(Item("btnRenovate"));
    EXPECT_FALSE(Item("btnBoost"));
    EXPECT_EQ(CountOf(UiMapKind::Catcher), 0);
    EXPECT_EQ(CountOf(UiMapKind::Row), 0);
    const std::optional<UiMapItem> first =
        Item("World_100(Clone)/ProductionArea/Productions/Production_1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, UiMapKind::Station);
    EXPECT_EQ(UiMap::PathOf(first->object),
              "World_100(Clone)/ProductionArea/Productions/Production_1");
    EXPECT_EQ(first->object, FirstStation()->ItemGO);
    // The gear is where the interface camera draws it: its centre, top-left origin.
    const eng::Vector2 drawn = ScreenPointOf(main->btnSetting);
    EXPECT_NEAR(gear->x + gear->w * 0.5f, drawn.x, 1.0f);
    EXPECT_NEAR(gear->y + gear->h * 0.5f, 1920.0f - drawn.y, 1.0f);
    // A station's rectangle holds the point where the world camera sees its object.
    const eng::Vector3 seen =
        eng::Camera::main()->WorldToScreenPoint(FirstStation()->ItemGO->transform()->position());
    EXPECT_GE(seen.x, first->x);
    EXPECT_LE(seen.x, first->x + first->w);
    EXPECT_GE(1920.0f - seen.y, first->y);
    EXPECT_LE(1920.0f - seen.y, first->y + first->h);
}

TEST_F(UiMapOnTheGame, TapsAtTheCentresOfListedItemsPlayTheFirstTwoSteps) {
    Boot();
    Collect();
    std::optional<UiMapItem> station = Item("Productions/Production_1");
    ASSERT_TRUE(station);
    TapCentre(*station);
    Collect();
    const std::optional<UiMapItem> unlock =
        Item("Production_1/uiUpgradeGrave/Canvas/Root/UnlockPanel/bg/btnUnlock");
    ASSERT_TRUE(unlock) << "the station's panel is not listed";
    EXPECT_EQ(unlock->kind, UiMapKind::Button);
    TapCentre(*unlock);
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 1);
    Collect();
    // The new table point's crate lies over the station.
    const std::optional<UiMapItem> crate = Item("Production_lock(Clone)");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->kind, UiMapKind::Crate);
    TapCentre(*crate);
    Collect();
    EXPECT_EQ(CountOf(UiMapKind::Crate), 0);
    const std::optional<UiMapItem> upgrade = Item("Win_MainWindow/Root/Bottom/btnUpgrade");
    ASSERT_TRUE(upgrade);
    CurrencyMgr::Instance().SetCoin(10);  // the first customer upgrade's price
    TapCentre(*upgrade);
    ASSERT_TRUE(IsOpen("UpgradeWindow"));
    Collect();
    const std::optional<UiMapItem> catcher = Item("Win_UpgradeWindow/EmptyClose");
    ASSERT_TRUE(catcher);
    EXPECT_EQ(catcher->kind, UiMapKind::Catcher);
    EXPECT_EQ(catcher->x, 0);
    EXPECT_EQ(catcher->y, 0);
    EXPECT_EQ(catcher->w, 1080);
    EXPECT_EQ(catcher->h, 1920);
    // Scroll the list up as a player would until the customer upgrade shows.
    std::optional<UiMapItem> seat = RowTitled("Extra Seat");
    for (int i = 0; i < 10 && !seat; ++i) {
        platform->Drag({540, 1400}, {540, 800}, 20);  // downwards: engine y grows upwards
        Frames(60);
        Collect();
        seat = RowTitled("Extra Seat");
    }
    ASSERT_TRUE(seat) << "the customer upgrade row is not listed";
    std::optional<UiMapItem> buy;
    const std::string rowPath = UiMap::PathOf(seat->object);
    for (const UiMapItem& item : map.items())
        if (item.kind == UiMapKind::Button && UiMap::PathOf(item.object).starts_with(rowPath + "/"))
            buy = item;
    ASSERT_TRUE(buy);
    EXPECT_EQ(*buy->text, "10");
    TapCentre(*buy);
    EXPECT_EQ(GuideMgr::Instance().GuideID(), 2);
}

TEST_F(UiMapOnTheGame, HiddenTransparentAndMaskedThingsAreLeftOut) {
    Boot("guide=done");
    Collect();
    ASSERT_TRUE(Item("Bottom/btnUpgrade"));
    ASSERT_TRUE(Item("Root/btnSetting"));
    // An inactive object and a fully transparent group draw nothing.
    main->btnSetting->gameObject()->SetActive(false);
    auto* group = Util::AddMissingComponent<eng::CanvasGroup>(main->btnUpgrade->gameObject());
    group->SetAlpha(0.0f);
    Frames(1);
    Collect();
    EXPECT_FALSE(Item("Root/btnSetting"));
    EXPECT_FALSE(Item("Bottom/btnUpgrade"));
    group->SetAlpha(0.5f);
    main->btnSetting->gameObject()->SetActive(true);
    Frames(1);
    Collect();
    EXPECT_TRUE(Item("Root/btnSetting"));
    EXPECT_TRUE(Item("Bottom/btnUpgrade"));
    // The upgrade list: every listed row lies inside the scroll view's mask (cut to it).
    TapOn(main->btnUpgrade);
    Frames(40);
    ASSERT_TRUE(IsOpen("UpgradeWindow"));
    Collect();
    const std::optional<UiMapItem> close = Item("Win_UpgradeWindow/Root/black/bg/btnClose");
    ASSERT_TRUE(close);
    eng::RectMask2D* mask = nullptr;
    int heldRows = 0;
    for (eng::Component* c : app->scene().TrackedComponents<UpgradeView>()) {
        auto* row = static_cast<UpgradeView*>(c);
        if (!row->gameObject()->activeInHierarchy()) continue;
        ++heldRows;
        for (eng::Transform* t = row->transform(); t && !mask; t = t->parent())
            mask = t->gameObject()->GetComponent<eng::RectMask2D>();
    }
    ASSERT_NE(mask, nullptr);
    const auto* maskRt = mask->transform()->As<eng::RectTransform>();
    eng::Vector3 corners[4];
    maskRt->GetWorldCorners(corners);
    eng::Camera* cam = UIRootTwoD::Instance()
                           ->transform()
                           ->Find("UICamera")
                           ->gameObject()
                           ->GetComponent<eng::Camera>();
    const eng::Vector3 lo = cam->WorldToScreenPoint(corners[0]);
    const eng::Vector3 hi = cam->WorldToScreenPoint(corners[2]);
    const float top = 1920.0f - hi.y, bottom = 1920.0f - lo.y;
    ASSERT_GT(bottom, top);
    const int rows = CountOf(UiMapKind::Row);
    EXPECT_GT(rows, 0);
    EXPECT_LE(rows, heldRows);
    for (const UiMapItem& item : map.items()) {
        if (item.kind != UiMapKind::Row) continue;
        EXPECT_GE(item.y, top - 1.0f) << UiMap::PathOf(item.object);
        EXPECT_LE(item.y + item.h, bottom + 1.0f) << UiMap::PathOf(item.object);
    }
    // Rows in the map carry distinct paths, told apart by the cells' places.
    std::set<std::string> paths;
    for (const UiMapItem& item : map.items())
        if (item.kind == UiMapKind::Row) paths.insert(UiMap::PathOf(item.object));
    EXPECT_EQ(static_cast<int>(paths.size()), rows);
}

TEST_F(UiMapOnTheGame, RectanglesAreInWindowUnitsFromTheTopLeft) {
    Boot("guide=done");
    Collect();
    const std::optional<UiMapItem> full = Item("Bottom/btnUpgrade");
    ASSERT_TRUE(full);
    // The same screen in a window of half as many points (a high-density display): every
    // edge halves; the upgrade button at the bottom keeps its distance from the top edge.
    struct Case {
        UiMapWindow window;
        float scale;
    };
    for (const Case& c :
         {Case{{540, 960, 1080, 1920}, 0.5f}, Case{{2160, 3840, 1080, 1920}, 2.0f}}) {
        Collect(c.window);
        const std::optional<UiMapItem> b = Item("Bottom/btnUpgrade");
        ASSERT_TRUE(b);
        EXPECT_NEAR(b->x, full->x * c.scale, 1.0f);
        EXPECT_NEAR(b->y, full->y * c.scale, 1.0f);
        EXPECT_NEAR(b->w, full->w * c.scale, 1.0f);
        EXPECT_NEAR(b->h, full->h * c.scale, 1.0f);
    }
    // The bottom bar is near the bottom edge: large y from the top.
    EXPECT_GT(full->y, 1920 / 2);
    EXPECT_LE(full->y + full->h, 1920);
}

TEST_F(UiMapOnTheGame, TheFlyingChestAndANewWorkersGraveAreListedWithTheirKinds) {
    Boot("guide=done,levels=max,coins=1e9");
    Collect();
    EXPECT_EQ(CountOf(UiMapKind::Chest), 0);
    EXPECT_EQ(CountOf(UiMapKind::Grave), 0);
    // A worker upgrade bought during play puts the new worker in a grave.
    UpgradeGroup* group = UpgradeMgr::Instance().GetCurGroup();
    ASSERT_NE(group, nullptr);
    UpgradeInfo* cook = group->infoList[1].get();  // "New Cook" of the world-100 table
    cook->Upgrade(false);
    Frames(30);
    // The chest comes every 60 s while the restaurant earns.
    for (int s = 0; s < 70 && !main->flyReward->inFly; ++s) Seconds(1.0f);
    ASSERT_TRUE(main->flyReward->inFly);
    Seconds(3.0f);  // its entry move
    Collect();
    ASSERT_EQ(CountOf(UiMapKind::Chest), 1);
    ASSERT_EQ(CountOf(UiMapKind::Grave), 1);
    for (const UiMapItem& item : map.items()) {
        if (item.kind == UiMapKind::Chest) {
            EXPECT_NE(UiMap::PathOf(item.object).find("Win_MainWindow/"), std::string::npos);
            EXPECT_TRUE(item.interactable);
        }
        if (item.kind == UiMapKind::Grave) {
            EXPECT_TRUE(item.object->name().starts_with("Box_Cashier"));
            EXPECT_TRUE(item.interactable);
        }
    }
}

// --- the file ---

class UiMapFile : public UiMapOnTheGame {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gg_uimap_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "map.json";
    }
    void TearDown() override {
        if (writer && app) app->RemoveSystem(writer.get());
        writer.reset();
        UiMapOnTheGame::TearDown();
        fs::remove_all(dir);
    }
    nlohmann::json Read() const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    static ino_t Inode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    fs::path dir;
    fs::path path;
    std::unique_ptr<UiMapWriter> writer;
};

TEST_F(UiMapFile, IsValidJsonOfTheShownItemsReplacedWholeOnlyWhenSomethingChanged) {
    Boot("guide=done");
    writer = std::make_unique<UiMapWriter>(path.string());
    ASSERT_TRUE(writer->Update());
    const nlohmann::json first = Read();
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first["window"], nlohmann::json::array({1080, 1920}));
    EXPECT_TRUE(first["frame"].is_number_integer());
    bool sawGear = false;
    for (const auto& item : first["items"]) {
        ASSERT_TRUE(item["path"].is_string());
        ASSERT_TRUE(item["text"].is_string());
        ASSERT_TRUE(item["interactable"].is_boolean());
        ASSERT_EQ(item["rect"].size(), 4u);
        const std::string kind = item["kind"];
        EXPECT_TRUE(kind == "button" || kind == "row" || kind == "station" || kind == "crate" ||
                    kind == "grave" || kind == "chest" || kind == "catcher")
            << kind;
        if (item["path"] == "Win_MainWindow/Root/btnSetting") {
            sawGear = true;
            EXPECT_EQ(item["kind"], "button");
        }
    }
    EXPECT_TRUE(sawGear);
    EXPECT_FALSE(fs::exists(dir / "map.json.tmp"));
    // Nothing changed: no write. A reader holding the old file keeps reading it whole while
    // the next map arrives as a new file under the same name.
    std::ifstream held(path);
    const ino_t before = Inode(path);
    EXPECT_FALSE(writer->Update());
    EXPECT_EQ(Inode(path), before);
    main->btnSetting->gameObject()->SetActive(false);
    Frames(1);
    ASSERT_TRUE(writer->Update());
    EXPECT_NE(Inode(path), before);
    std::stringstream old;
    old << held.rdbuf();
    EXPECT_NE(old.str().find("btnSetting"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(old.str(), nullptr, false), first);
    const nlohmann::json second = Read();
    ASSERT_FALSE(second.is_discarded());
    EXPECT_EQ(second["items"].size() + 1, first["items"].size());
    EXPECT_EQ(writer->writes(), 2);
}

TEST_F(UiMapFile, AScreenChangingEveryFrameIsWrittenAtMostFourTimesASecond) {
    Boot("guide=done");
    writer = std::make_unique<UiMapWriter>(path.string());
    app->AddSystem(eng::FramePhase::Destroy, writer.get());
    for (int i = 0; i < 120; ++i) {  // two seconds at the headless step
        main->btnSetting->gameObject()->SetActive(i % 2 == 0);
        Frames(1);
    }
    EXPECT_GE(writer->writes(), 2);
    EXPECT_LE(writer->writes(), 9);
    EXPECT_FALSE(Read().is_discarded());
}

TEST_F(UiMapFile, AFileThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn) {
    Boot("guide=done");
    eng::LogCapture cap;
    writer = std::make_unique<UiMapWriter>((dir / "missing" / "map.json").string());
    app->AddSystem(eng::FramePhase::Destroy, writer.get());
    for (int i = 0; i < 60; ++i) {
        main->btnSetting->gameObject()->SetActive(i % 2 == 0);
        Frames(1);
    }
    EXPECT_EQ(writer->writes(), 0);
    EXPECT_EQ(cap.Count(eng::LogLevel::Warning, "--ui-map"), 1);
    fs::create_directories(dir / "missing");
    main->btnSetting->gameObject()->SetActive(false);
    Frames(30);
    EXPECT_EQ(writer->writes(), 1);
    EXPECT_TRUE(fs::exists(dir / "missing" / "map.json"));
}

TEST_F(UiMapFile, LookingAtAnUnchangedScreenAllocatesNothing) {
    Boot("guide=done");
    writer = std::make_unique<UiMapWriter>(path.string());
    // The upgrade window open: buttons, rows, their labels and the catcher are looked at.
    TapOn(main->btnUpgrade);
    Frames(40);
    ASSERT_TRUE(IsOpen("UpgradeWindow"));
    writer->Update();
    writer->Update();
    long allocations = 0;
    {
        gg::test::AllocationScope counter;
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(writer->Update());
        allocations = counter.count();
    }
    EXPECT_GT(writer->map().items().size(), 10u);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace maintest
