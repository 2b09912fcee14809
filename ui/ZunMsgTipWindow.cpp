/*
 * Writes tip messages to the info log through one shared instance, created on first use.
 */
#include "ui/ZunMsgTipWindow.h"

#include "engine/log/Log.h"

ZunMsgTipWindow* ZunMsgTipWindow::Instance() {
    static ZunMsgTipWindow instance;
    return &instance;
}

void ZunMsgTipWindow::ShowNoAdTip() {
    eng::Log::Info("No Ad Ready!");
}

void ZunMsgTipWindow::ShowTip(std::string_view titleStr) {
    eng::Log::Info(titleStr);
}
