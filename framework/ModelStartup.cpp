/*
 * Starts the singleton managers one after another on the calling thread, with texts and the object
 * pool ahead of the game models. Results are not looked at, so each step runs whatever the one
 * before it achieved.
 */
#include "framework/ModelStartup.h"

#include "framework/ObjectPool.h"
#include "model/ADRewardMgr.h"
#include "model/BattleMgr.h"
#include "model/CurrencyMgr.h"
#include "model/GuideMgr.h"
#include "model/ProductionMgr.h"
#include "model/UpgradeMgr.h"
#include "model/WorldMgr.h"
#include "refdata/LanguageMgr.h"
#include "template/GradeMgr.h"
#include "template/ScoreMgr.h"
#include "template/SettingsMgr.h"
#include "template/ShopMgr.h"
#include "template/SignMgr.h"
#include "template/TaskMgr.h"

void InitModels() {
    LanguageMgr::Instance().Init();
    // Without an active scene this logs an error and leaves the pool without a root, and the later
    // managers still start.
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
}
