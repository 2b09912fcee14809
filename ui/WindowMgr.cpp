#include "ui/WindowMgr.h"

void WindowMgr::Init() {}
void WindowMgr::Clear() {}
void WindowMgr::OpenWindow(const char* /*winName*/) {}
void WindowMgr::CloseWindow(const char* /*winName*/) {}
void WindowMgr::CloseGroupWindow(int /*group*/) {}
