#pragma once
// A scene with one object, a private tween manager and a receiver behaviour that counts
// callbacks and holds a float for value tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace tweentest {

class Receiver : public eng::Behaviour {
    ENG_OBJECT(Receiver, eng::Behaviour)
public:
    int completes = 0;
    int updates = 0;
    float value = 0.0f;
    std::vector<std::string>* journal = nullptr;
    std::string tag = "r";

    void Done() {
        ++completes;
        if (journal) journal->push_back(tag + ":done");
    }
    void Updated() { ++updates; }
    void Mark() {
        if (journal) journal->push_back(tag + ":mark");
    }
    float GetValue() const { return value; }
    void SetValue(float v) { value = v; }
};

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        go = scene.CreateGameObject("obj");
        tr = go->transform();
        rx = go->AddComponent<Receiver>();
    }
    // `frames` updates of `dt` seconds (scaled and unscaled alike).
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
    }
    eng::Delegate<void()> Done(Receiver* r = nullptr) {
        return eng::Delegate<void()>(r ? r : rx, &Receiver::Done);
    }
    eng::Delegate<void()> Updated() { return eng::Delegate<void()>(rx, &Receiver::Updated); }

    eng::Scene scene;
    eng::TweenManager tweens{16};
    eng::GameObject* go = nullptr;
    eng::Transform* tr = nullptr;
    Receiver* rx = nullptr;
};

}  // namespace tweentest
