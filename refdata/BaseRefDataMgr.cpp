/*
 * Starts a load, then rereads the referenced counter once per frame.
 */
#include "refdata/BaseRefDataMgr.h"

eng::Routine TableLoadRoutine::Run(void (*start)(void*), void* table, const int& pendings) const {
    start(table);
    while (pendings > 0) co_await eng::NextFrame{};
}
