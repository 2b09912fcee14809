#include "refdata/LanguageMgr.h"

void LanguageMgr::Init() {}
