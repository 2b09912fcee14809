#pragma once
// A behaviour that records its lifecycle calls as "name:Call" lines in a shared journal,
// with hooks a test can set to act from inside a callback.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace probe {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Probe : public eng::Behaviour {
    ENG_OBJECT(Probe, eng::Behaviour)
public:
    std::string tag;  // defaults to the object's name
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDisable, onDestroy, onEnable;
    int updates = 0;

    std::string Label() const { return tag.empty() ? name() : tag; }

protected:
    // A copy runs, so a hook may replace or clear itself.
    void Call(const std::function<void(Probe&)>& hook) {
        if (!hook) return;
        auto run = hook;
        run(*this);
    }
    void Note(const char* what) { Journal().push_back(Label() + ":" + what); }
    void Awake() override {
        Note("Awake");
        Call(onAwake);
    }
    void OnEnable() override {
        Note("OnEnable");
        Call(onEnable);
    }
    void Start() override {
        Note("Start");
        Call(onStart);
    }
    void Update() override {
        ++updates;
        Note("Update");
        Call(onUpdate);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override {
        Note("OnDisable");
        Call(onDisable);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        Call(onDestroy);
    }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

// One frame of the scene's own phases, in the app's order.
inline void Frame(eng::Scene& s) {
    s.RunStart();
    s.RunUpdate();
    s.RunLateUpdate();
    s.RunDestroy();
}

inline std::vector<std::string> Take() {
    std::vector<std::string> j;
    j.swap(Journal());
    return j;
}

}  // namespace probe
