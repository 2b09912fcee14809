#pragma once
// The behaviour through which the engine enters the game. At creation it fixes the process
// settings and puts the routine host and the sound player on its own object; before its first
// frame it starts the start-up routine (tables, then every manager in a fixed order, then the
// scene, then the Main state), and commits the save store once that sequence is done. Every
// frame it drives the boosts, the camera and the world view; on focus loss and quit it
// flushes the save store. It lives for the whole process.
#include "engine/routine/Routine.h"
#include "framework/SingletonMonoBehavior.h"

class Launch : public SingletonMonoBehavior<Launch> {
    ENG_OBJECT(Launch, SingletonMonoBehavior<Launch>)
public:
    // The start-up sequence; runs once, on the routine host, and ends with a store commit.
    eng::Routine InitClient();
    // Every model manager in dependency order (InitModels), then InitView, then the Main state.
    void InitLogic();
    // The camera, then the world view.
    void InitView();
    // The camera's and the world view's frame.
    void ViewUpdate();

    // The start-up sequence has run to its end.
    bool IsStarted() const { return started; }

protected:
    // Replaces the duplicate check of the scene singleton: a second Launch stays.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    bool started = false;
};
