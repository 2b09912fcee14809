/*
 * Gives the task manager an initialiser with an empty body.
 */
#include "template/TaskMgr.h"

void TaskMgr::Init() {}
