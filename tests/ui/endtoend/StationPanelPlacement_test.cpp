// The station panel stays whole on screen: in every world, with the camera panned to either
// end of its range, the panel of each station the player can tap there opens inside the
// screen, its buttons included, and goes back over its station when the camera lets it.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "model/ProductionInfo.h"
#include "model/WorldInfo.h"
#include "refdata/RefWorld.h"
#include "scene/CameraViewMgr.h"
#include "scene/ProductionAreaView.h"
#include "scene/ProductionView.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/ui/main/MainScreenFixture.h"
#include "ui/ProductionUI.h"

namespace maintest {
namespace {

struct ScreenBox {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
};

class StationPanelOnScreen : public MainScreenFixture {
protected:
    static WorldView* World() { return WorldViewMgr::Instance()->curWorldView; }
    static CameraViewMgr& Cam() { return *CameraViewMgr::Instance(); }

    // Where the rectangle of `tr` is drawn by the world camera, in screen pixels.
    static ScreenBox Drawn(eng::Transform* tr) {
        ScreenBox box;
        eng::Vector3 c[4];
        tr->As<eng::RectTransform>()->GetWorldCorners(c);
        for (const eng::Vector3& p : c) {
            const eng::Vector3 s = Cam().m_camera->WorldToScreenPoint(p);
            box.left = std::min(box.left, s.x);
            box.right = std::max(box.right, s.x);
            box.bottom = std::min(box.bottom, s.y);
            box.top = std::max(box.top, s.y);
        }
        return box;
    }
    // Pans the camera to the end of its range on the side `side` (-1 left, 1 right) and
    // zooms it to `fieldOfView`, as far as a drag and a pinch take it.
    void View(int side, float fieldOfView) {
        eng::Transform* root = Cam().cameraRoot;
        eng::Vector3 at = root->localPosition();
        at.x = side < 0 ? Cam().min.x : Cam().max.x;
        root->SetLocalPosition(at);
        Cam().m_camera->fieldOfView = fieldOfView;
        Frames(2);
    }
    // Taps the station where the world camera draws it, when that is on screen, with no
    // other panel open; whether its panel opened. A second tap when the first opened a crate
    // standing on the station's table.
    bool TapStation(ProductionView& station) {
        station.areaView->HideCurProductionUI(false);
        for (int attempt = 0; attempt < 2; ++attempt) {
            eng::Vector2 at;
            if (!Cam().WorldToScreen(station.ItemGO->transform()->position(), at)) return false;
            if (at.x < 0 || at.x > 1080 || at.y < 0 || at.y > 1920) return false;
            platform->Tap(at);
            Seconds(0.6f);  // the tap and the panel's pop
            if (station.areaView->curOpenProductionUI == station.productionUI.get()) return true;
        }
        return false;
    }
};

TEST_F(StationPanelOnScreen, EveryPanelOpensWhollyOnScreenAtBothEndsOfEveryWorldsPanAndZoom) {
    for (int world = 100; world <= 104; ++world) {
        SCOPED_TRACE(world);
        Boot("world=" + std::to_string(world) + ",levels=max,guide=done,coins=1e30");
        ASSERT_NE(World(), nullptr);
        ASSERT_EQ(World()->worldInfo->refWorld.Index, world);
        std::vector<int> opened(World()->ProductionAreaView->productionViews.size());
        for (float fieldOfView : {Cam().CAMERA_DEFAULT_FIELDOFVIEW, Cam().CAMERA_MIN_FIELDOFVIEW}) {
            for (int side : {-1, 1}) {
                SCOPED_TRACE(testing::Message()
                             << "side " << side << ", field of view " << fieldOfView);
                for (size_t i = 0; i < opened.size(); ++i) {
                    ProductionView* station = World()->ProductionAreaView->productionViews[i].get();
                    View(side, fieldOfView);
                    if (!TapStation(*station)) continue;
                    ++opened[i];
                    auto* ui = static_cast<ProductionUI*>(station->productionUI.get());
                    const ScreenBox box = Drawn(ui->upgradePenal->Find("bg"));
                    EXPECT_GE(box.left, 0.0f) << "station " << station->info->productID();
                    EXPECT_LE(box.right, 1080.0f) << "station " << station->info->productID();
                    EXPECT_GE(box.bottom, 0.0f) << "station " << station->info->productID();
                    EXPECT_LE(box.top, 1920.0f) << "station " << station->info->productID();
                    // Its buttons stay where the player can reach them.
                    const ScreenBox button = Drawn(ui->UpgradeButton());
                    EXPECT_GE(button.left, 0.0f);
                    EXPECT_LE(button.right, 1080.0f);
                }
            }
        }
        // Every station could be reached and opened somewhere in the pan range.
        for (size_t i = 0; i < opened.size(); ++i) EXPECT_GT(opened[i], 0) << "station " << i + 1;
        TearDown();
    }
}

TEST_F(StationPanelOnScreen, ASlidPanelGoesBackOverItsStationWhenTheViewLetsIt) {
    Boot("world=104,levels=max,guide=done,coins=1e30");
    // The front station on the left, seen at the closest zoom, would reach past the left edge.
    ProductionView* station = nullptr;
    for (auto& s : World()->ProductionAreaView->productionViews)
        if (s->info->productID() == 3) station = s.get();
    ASSERT_NE(station, nullptr);
    View(-1, Cam().CAMERA_MIN_FIELDOFVIEW);
    ASSERT_TRUE(TapStation(*station));
    auto* ui = static_cast<ProductionUI*>(station->productionUI.get());
    eng::Transform* canvas = ui->canvas->transform();
    const eng::Vector3 home(0.0f);  // where the panel part places its canvas
    EXPECT_GT(canvas->localPosition().x - home.x, 0.01f) << "the panel did not move right";
    EXPECT_GE(Drawn(ui->upgradePenal->Find("bg")).left, 0.0f);
    // Zoomed out again it fits where it belongs, right over its station.
    Cam().m_camera->fieldOfView = Cam().CAMERA_DEFAULT_FIELDOFVIEW;
    Frames(2);
    EXPECT_NEAR(canvas->localPosition().x, home.x, 1e-4f);
    EXPECT_NEAR(canvas->localPosition().y, home.y, 1e-4f);
    EXPECT_NEAR(canvas->localPosition().z, home.z, 1e-4f);
}

}  // namespace
}  // namespace maintest
