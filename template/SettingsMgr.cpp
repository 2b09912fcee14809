/*
 * Init has no effect, however often it is called.
 */
#include "template/SettingsMgr.h"

void SettingsMgr::Init() {}
