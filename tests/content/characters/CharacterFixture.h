#pragma once
// The shipped character and effect templates, built into a scene of their own with every
// component type the game registers. The scene's behaviours (the worker, the customer, the
// eyes) are registered when the scene layer provides its registration; until then the only
// complaints a template may cause are the unknown names of those behaviours.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/EngineSystems.h"
#include "engine/res/Resources.h"
#include "framework/FrameworkComponents.h"

#if __has_include("scene/SceneComponents.h")
#include "scene/SceneComponents.h"
#define GG_TEST_SCENE_COMPONENTS 1
#endif

namespace chartest {

// The game behaviours the character templates name.
inline const char* const kSceneBehaviours[] = {"CashierView", "AnimEvent", "Eyes", "CustomerView"};

// Writes down each animation event with the animator time it arrived at.
class EventTimes : public eng::Behaviour, public eng::IAnimationEventReceiver {
    ENG_OBJECT(EventTimes, eng::Behaviour)
public:
    struct Hit {
        std::string name;
        float time;
    };
    std::vector<Hit> hits;
    float now = 0.0f;
    void OnAnimationEvent(std::string_view name) override {
        hits.push_back({std::string(name), now});
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const Hit& h : hits) n += h.name == name ? 1 : 0;
        return n;
    }
};

class CharacterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        quiet.emplace();  // templates are built again in every test: keep the console quiet
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
        eng::Resources::ClearTemplateCache();
        eng::AnimatorController::ClearCache();
        eng::RegisterEngineComponentTypes();
        RegisterFrameworkComponents();
#ifdef GG_TEST_SCENE_COMPONENTS
        RegisterSceneComponents();
#endif
    }
    void TearDown() override {
        eng::Resources::ClearTemplateCache();
        eng::AnimatorController::ClearCache();
    }

    // Log lines that are not the scene behaviours' names missing from a build without them.
    static std::vector<std::string> Complaints(const eng::LogCapture& capture) {
        std::vector<std::string> out;
        for (const auto& r : capture.Records()) {
            if (r.level < eng::LogLevel::Warning) continue;
            bool expected = false;
#ifndef GG_TEST_SCENE_COMPONENTS
            for (const char* type : kSceneBehaviours)
                expected |= r.text.find(std::string("unknown component type '") + type + "'") !=
                            std::string::npos;
#endif
            if (!expected) out.push_back(r.text);
        }
        return out;
    }

    eng::GameObject* Build(std::string_view path) {
        eng::GameObject* go = eng::Resources::InstantiateTemplate(path, scene);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    static eng::Transform* Child(eng::GameObject* root, std::string_view path) {
        eng::Transform* t = root ? root->transform()->Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    template <class T>
    static T* ChildComponent(eng::GameObject* root, std::string_view path) {
        eng::Transform* t = Child(root, path);
        T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path << " has no " << T::StaticType().name();
        return c;
    }

    // Steps `animator` for `seconds` in steps of `dt`, telling `times` the clock.
    static void Play(eng::Animator* animator, EventTimes* times, float seconds,
                     float dt = 1.0f / 120.0f) {
        const int steps = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < steps; ++i) {
            if (times) times->now += dt;
            animator->Advance(dt);
        }
    }

    std::optional<eng::LogCapture> quiet;
    eng::Scene scene;
};

}  // namespace chartest
