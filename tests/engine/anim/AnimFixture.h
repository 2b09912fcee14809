#pragma once
// A scene with a character ("obj" with children "body" and "body/Knife"), an Animator on it
// and a receiver that writes down the animation events it gets.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/res/Resources.h"

namespace animtest {

class EventLog : public eng::Behaviour, public eng::IAnimationEventReceiver {
    ENG_OBJECT(EventLog, eng::Behaviour)
public:
    std::vector<std::string> events;
    // Called from inside an event, to act on the animator or the scene.
    void (*hook)(EventLog&, std::string_view) = nullptr;
    void OnAnimationEvent(std::string_view name) override {
        events.emplace_back(name);
        if (hook) hook(*this, name);
    }
};

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Resources::SetContentRoot(GG_TEST_DATA_DIR);
        eng::AnimatorController::ClearCache();
        go = scene.CreateGameObject("obj");
        body = scene.CreateGameObject("body", go->transform())->transform();
        knife = scene.CreateGameObject("Knife", body)->transform();
        log = go->AddComponent<EventLog>();
    }
    void TearDown() override {
        eng::AnimatorController::ClearCache();
        eng::Resources::SetContentRoot(GG_CONTENT_DIR);
    }
    // An animator playing the controller in `json`.
    eng::Animator* WithController(std::string_view json) {
        auto* a = go->AddComponent<eng::Animator>();
        a->SetController(eng::AnimatorController::Parse(json, "test"));
        return a;
    }
    void Run(eng::Animator* a, int frames, float dt) {
        for (int i = 0; i < frames; ++i) a->Advance(dt);
    }

    eng::Scene scene;
    eng::GameObject* go = nullptr;
    eng::Transform* body = nullptr;
    eng::Transform* knife = nullptr;
    EventLog* log = nullptr;
};

}  // namespace animtest
