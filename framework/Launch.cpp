#include "framework/Launch.h"

#include <clocale>
#include <locale>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "framework/CoDelegator.h"
#include "framework/FrameworkComponents.h"
#include "framework/GameStateMgr.h"
#include "framework/LocalAssetMgr.h"
#include "framework/LocalSave.h"
#include "framework/ModelStartup.h"
#include "framework/SoundMgr.h"
#include "framework/StartState.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/OfflineMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/RefDataMgr.h"
#include "scene/CameraViewMgr.h"
#include "scene/SceneComponents.h"
#include "scene/WorldViewMgr.h"
#include "ui/DemoAdWindow.h"
#include "ui/FxCoinProxy.h"
#include "ui/ProductionUI.h"
#include "ui/UpgradeWindow.h"
#include "ui/WindowMgr.h"

void Launch::Awake() {
    eng::Log::Info(" Launch Awake Begin......");
    eng::Log::Info(" ZunFrameWork Version:0.2.7");
    RegisterFrameworkComponents();
    RegisterSceneComponents();
    // Before the first window opens: a loading window's labels may carry language bindings.
    LangProxy::RegisterComponent();
    // Before the world view is built: every station asks for its panel when it is made.
    ProductionUI::InstallFactory();
    UpgradeWindow::RegisterComponents();
    // The game's number texts use "." as the decimal point whatever the user's locale; the
    // classic locale is the en-US number format for every thread's default conversions.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    // The screen never sleeps while the game runs, and frames wait for every display refresh
    // (backends without these settings ignore them).
    if (eng::App* app = eng::App::Instance()) {
        app->platform().SetKeepScreenOn(true);
        app->platform().SetVSyncCount(1);
    }
    Util::AddMissingComponent<CoDelegator>(gameObject());
    Util::AddMissingComponent<SoundMgr>(gameObject());
    // The game plays in one scene that lives for the whole process, so the start-up object
    // survives by construction; there is no scene change to protect it from.
}

void Launch::Start() {
    // A second Launch is taken away with its object by the duplicate checks of the
    // components it added; it must not start the sequence again before it goes.
    if (gameObject()->isDestroying()) return;
    CoDelegator::Coroutine(InitClient(), "InitClient");
}

eng::Routine Launch::InitClient() {
    RefDataMgr::Instance().InitBasic();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    eng::RoutineHandle tables = CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    co_await tables;
    InitLogic();
    // What the start-up writes once per installation (the first world's unlock flag, whose
    // analytics events are already out) must be on disk now, not at the store's next periodic
    // commit: a run killed in its first seconds would otherwise send them again next time.
    LocalSave::SaveAll();
    started = true;
}

void Launch::InitLogic() {
    InitModels();
    StartState::ApplyPending();
    InitView();
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void Launch::InitView() {
    // Templates name their pictures "Atlas/UI/<sprite>": the atlas is known before any is made.
    LocalAssetMgr::Instance().LoadAtlas("UI");
    // The coin burst's coins fly on the interface towards the main screen's coin icon.
    FxCoinProxy::Install();
    if (CameraViewMgr* cam = CameraViewMgr::Instance()) {
        cam->Init();
        // A tip window open on the interface holds the camera still.
        cam->SetInputBlocker({&WindowMgr::Instance(), &WindowMgr::IsTipOpen});
    }
    // The desktop's demo advertisements are shown in an overlay the player closes.
    DemoAdWindow::Install();
    if (WorldViewMgr* world = WorldViewMgr::Instance()) world->Init();
}

void Launch::Update() {
    // Runs from the first frame on, also while the start-up routine still waits: each callee
    // does nothing until its own data exist.
    ADRewardMgr::Instance().OnUpdate();
    ViewUpdate();
}

void Launch::ViewUpdate() {
    if (CameraViewMgr* cam = CameraViewMgr::Instance()) cam->OnUpdate();
    if (WorldViewMgr* world = WorldViewMgr::Instance()) world->OnUpdate();
}

void Launch::OnApplicationFocus(bool focus) {
    if (!focus) LocalSave::SaveAll();
    OfflineMgr::Instance().OnPause(!focus);
}

void Launch::OnApplicationQuit() {
    LocalSave::SaveAll();
}
