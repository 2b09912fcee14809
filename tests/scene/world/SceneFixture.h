#pragma once
// The restaurant scene over the model fixture's small economy: the content root on this
// folder's data (worlds 100 and 101, stations, tables, a worker, a customer, the income text),
// the scene's and the engine's component types known to templates, and a pool rooted in the
// fixture's scene. Build() starts the models, then the camera and the world view, as the
// start-up does.
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/res/Resources.h"
#include "engine/ui/UiComponents.h"
#include "framework/ObjectPool.h"
#include "scene/CameraViewMgr.h"
#include "scene/SceneComponents.h"
#include "scene/WorldView.h"
#include "scene/WorldViewMgr.h"
#include "tests/model/EconomyFixture.h"

struct SceneFixture : econ::EconomyFixture {
    void SetUp() override {
        econ::EconomyFixture::SetUp();
        eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
        eng::RegisterUiComponents();
        eng::NavigationSystem::RegisterComponents();
        eng::AnimationSystem::RegisterComponents();
        RegisterSceneComponents();
        ObjectPool::Instance().Init();
    }
    void TearDown() override {
        if (WorldViewMgr::HasInstance()) {
            // A view left set up keeps its message handlers into the next test.
            for (auto& [id, view] : WorldViewMgr::Instance()->worldViewDic) view->ClearData();
            WorldViewMgr::Instance()->ClearMsg();
        }
        eng::NavMesh::SetInstance(nullptr);
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        econ::EconomyFixture::TearDown();
    }

    WorldViewMgr* Build() {
        Boot();
        CameraViewMgr::Instance()->Init();
        WorldViewMgr* mgr = WorldViewMgr::Instance();
        mgr->Init();
        return mgr;
    }
};
