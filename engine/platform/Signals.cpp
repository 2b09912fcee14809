#include "engine/platform/Signals.h"

#include <signal.h>
#include <unistd.h>

namespace eng {
namespace {

void ForwardHangUp(int) {
    // kill() is async-signal-safe; the SIGTERM handler then runs as if the user sent it.
    kill(getpid(), SIGTERM);
}

}  // namespace

bool TreatHangUpAsTerminate() {
    struct sigaction old {};
    if (sigaction(SIGHUP, nullptr, &old) != 0) return false;
    if (old.sa_handler == SIG_IGN) return false;
    struct sigaction forward {};
    forward.sa_handler = ForwardHangUp;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    return sigaction(SIGHUP, &forward, nullptr) == 0;
}

}  // namespace eng
