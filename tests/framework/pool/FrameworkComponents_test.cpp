/*
 * Checks that, once the framework's components are registered, instantiating a template attaches
 * them by name and fills in their fields.
 */
#include "framework/FrameworkComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "framework/CrashCallBack.h"
#include "tests/framework/pool/PoolFixture.h"

namespace {

using FrameworkComponents = PoolFixture;

TEST_F(FrameworkComponents, TemplatesCanNameTheFrameworksComponentsAndTheirFields) {
    RegisterFrameworkComponents();
    RegisterFrameworkComponents();  // harmless twice
    // Capture starts after registration, so the one CrashCallBack line must come from the
    // instantiation, which also has to finish without errors.
    eng::LogCapture cap;
    eng::GameObject* hook = eng::Resources::InstantiateTemplate("Prefab/CrashHook", scene);
    ASSERT_NE(hook, nullptr);
    EXPECT_NE(hook->GetComponent<CrashCallBack>(), nullptr);
    EXPECT_EQ(cap.Count("【CrashCallBack :Try InitCarshCallBack"), 1);
    eng::Transform* music = hook->transform()->Find("music");
    ASSERT_NE(music, nullptr);
    auto* src = music->gameObject()->GetComponent<eng::AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->loop);
    EXPECT_FLOAT_EQ(src->volume, 0.5f);
    EXPECT_EQ(cap.ErrorCount(), 0);
}

}  // namespace
