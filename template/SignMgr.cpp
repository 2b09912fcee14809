/*
 * Gives the sign-in manager an initialiser that does no work.
 */
#include "template/SignMgr.h"

void SignMgr::Init() {}
