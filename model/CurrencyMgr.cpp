#include "model/CurrencyMgr.h"

void CurrencyMgr::Init() {}
