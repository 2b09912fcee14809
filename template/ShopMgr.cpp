/*
 * Gives the shop manager an empty initialiser, so start-up does nothing here.
 */
#include "template/ShopMgr.h"

void ShopMgr::Init() {}
