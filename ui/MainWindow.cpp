#include "ui/MainWindow.h"

MainWindow* MainWindow::Instance() {
    static MainWindow instance;
    return &instance;
}
