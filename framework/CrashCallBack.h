#pragma once
// Hands control to the platform's native crash catcher and flushes the save store when that
// catcher reports a crash, so a crash loses nothing written before it. The catcher calls the
// three callbacks back by name; desktop builds have no native catcher, so Init does nothing
// there and the callbacks stay available to the platform layer.
#include "engine/core/Behaviour.h"

class CrashCallBack : public eng::Behaviour {
    ENG_OBJECT(CrashCallBack, eng::Behaviour)
public:
    // Installs the native catcher (the Android class "com.zun.carshcatch.CrashHandler").
    void Init();
    // The catcher is installed.
    void CarshInitCallBack();
    // The catcher caught a crash: flush the store, then log.
    void CarshCallBack();
    void CarshHandle();

protected:
    void Awake() override;
};
