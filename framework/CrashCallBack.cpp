#include "framework/CrashCallBack.h"

#include "engine/log/Log.h"
#include "framework/LocalSave.h"

void CrashCallBack::Awake() {
    eng::Log::Info("【CrashCallBack :Try InitCarshCallBack");
    Init();
}

// No native crash catcher exists on the desktop and headless platforms; the store's own
// periodic commit bounds what a crash there can lose.
void CrashCallBack::Init() {}

void CrashCallBack::CarshInitCallBack() {
    eng::Log::Info("【CrashCallBack :InitCarshCallBack");
}

void CrashCallBack::CarshCallBack() {
    LocalSave::SaveAll();
    eng::Log::Info("【CrashCallBack :CarshCallBack");
}

void CrashCallBack::CarshHandle() {
    LocalSave::SaveAll();
    eng::Log::Info("【CrashCallBack :CarshHandle");
}
