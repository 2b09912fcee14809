#pragma once
// Process signals that should end the app the polite way. SIGINT and SIGTERM already do: the
// headless app and the window platform each turn them into a quit, so the game saves. A
// closed terminal sends SIGHUP, whose default ends the process on the spot and loses every
// change since the store's last commit; this makes it take the same path.

namespace eng {

// From now on a SIGHUP is re-sent to this process as SIGTERM, so whatever handles SIGTERM at
// that moment (the running app's quit, or the default end) handles a hang-up too. A SIGHUP
// that was ignored when the process started (nohup) stays ignored. Returns whether the
// forwarding is installed.
bool TreatHangUpAsTerminate();

}  // namespace eng
