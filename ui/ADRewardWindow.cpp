#include "ui/ADRewardWindow.h"

ADRewardWindow* ADRewardWindow::Instance() {
    static ADRewardWindow instance;
    return &instance;
}
