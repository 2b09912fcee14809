/*
 * Installs its own scene as the current one and points resource loading at the test data before
 * initialising the pool, then puts the normal content root back when the test ends.
 */
#pragma once
// A scene of its own, the content root on this folder's data and a private pool.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/res/Resources.h"
#include "framework/ObjectPool.h"
#include "framework/TimeDelayCtrl.h"

struct PoolFixture : ::testing::Test {
    eng::Scene scene;
    ObjectPool pool;

    PoolFixture() {
        eng::Scene::SetInstance(&scene);
        eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
        pool.Init();
    }
    ~PoolFixture() override {
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        // The scene member is destroyed after this body has run, so the static pointer is cleared
        // first and cannot dangle.
        eng::Scene::SetInstance(nullptr);
    }

    eng::Transform* NewParent(const char* name, eng::Vector3 pos) {
        eng::Transform* t = scene.CreateGameObject(name)->transform();
        t->SetPosition(pos);
        return t;
    }
};

inline void ExpectNear(eng::Vector3 a, eng::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
