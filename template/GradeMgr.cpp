/*
 * Gives Init an empty body, so calling it changes nothing.
 */
#include "template/GradeMgr.h"

void GradeMgr::Init() {}
