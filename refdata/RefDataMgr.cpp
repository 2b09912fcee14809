#include "refdata/RefDataMgr.h"

#include "engine/log/Log.h"

void RefDataMgr::InitBasic() {}

eng::Routine RefDataMgr::Init() {
    eng::Log::Info("RefDataMgr Init Start!!!");
    eng::Log::Info("RefDataMgr Init End!!!");
    co_return;
}
