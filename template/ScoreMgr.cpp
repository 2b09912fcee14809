/*
 * Init is empty here and leaves no state behind.
 */
#include "template/ScoreMgr.h"

void ScoreMgr::Init() {}
