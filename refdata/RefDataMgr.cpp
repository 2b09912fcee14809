#include "refdata/RefDataMgr.h"

#include "refdata/RefLanguage.h"
#include "refdata/RefProduct.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"
#include "refdata/RefUpgrade.h"
#include "refdata/RefWorld.h"

void RefDataMgr::InitBasic() {
    LoadGeneric<int, RefShop>(RefShop::cacheMap);
}

eng::Routine RefDataMgr::Init() {
    eng::Log::Info("RefDataMgr Init Start!!!");
    RefUnits::InstallUnitHook();
    // Each table is a routine of its own, awaited in turn: the order is fixed (language
    // first, products last) and a later table never starts before the one before it ended.
    co_await Co_LoadGeneric<std::string, RefLanguage>(RefLanguage::cacheMap);
    co_await Co_LoadGeneric<int, RefUnits>(RefUnits::cacheMap);
    co_await Co_LoadGeneric<int, RefWorld>(RefWorld::cacheMap);
    co_await Co_LoadGeneric<int, RefUpgrade>(RefUpgrade::cacheMap);
    co_await Co_LoadGeneric<int, RefProduct>(RefProduct::cacheMap);
    eng::Log::Info("RefDataMgr Init End!!!");
}
