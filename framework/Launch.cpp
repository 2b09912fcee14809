#include "framework/Launch.h"

#include <clocale>
#include <locale>

#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "framework/CoDelegator.h"
#include "framework/FrameworkComponents.h"
#include "framework/GameStateMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/OfflineMgr.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/LangProxy.h"
#include "refdata/LanguageMgr.h"
#include "refdata/RefDataMgr.h"
#include "scene/CameraViewMgr.h"
#include "scene/WorldViewMgr.h"
#include "template/GradeMgr.h"
#include "template/ScoreMgr.h"
#include "template/SettingsMgr.h"
#include "template/ShopMgr.h"
#include "template/SignMgr.h"
#include "template/TaskMgr.h"

void Launch::Awake() {
    eng::Log::Info(" Launch Awake Begin......");
    eng::Log::Info(" ZunFrameWork Version:0.2.7");
    RegisterFrameworkComponents();
    // Before the first window opens: a loading window's labels may carry language bindings.
    LangProxy::RegisterComponent();
    // The game's number texts use "." as the decimal point whatever the user's locale; the
    // classic locale is the en-US number format for every thread's default conversions.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    // The screen never sleeps while the game runs, and frames wait for every display refresh
    // (backends without these settings ignore them).
    if (eng::App* app = eng::App::Current()) {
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
    started = true;
}

void Launch::InitLogic() {
    // The order carries dependencies: worlds before the upgrades and production lines built
    // for them, every model before the scene views read them, the tutorial step before the
    // main window and the world view decide which hints to show.
    LanguageMgr::Instance().Init();
    ObjectPool::Instance().Init();
    BattleMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    WorldMgr::Instance().Init();
    UpgradeMgr::Instance().Init();
    ProductionMgr::Instance().Init();
    GuideMgr::Instance().Init();
    ADRewardMgr::Instance().Init();
    InitView();
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void Launch::InitView() {
    if (CameraViewMgr* cam = CameraViewMgr::Instance()) cam->Init();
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
