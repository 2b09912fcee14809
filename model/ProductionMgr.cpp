#include "model/ProductionMgr.h"

void ProductionMgr::Init() {}
