#!/usr/bin/env bash
# Runs a command under a private Xvfb. The server picks a free display number itself
# (-displayfd), so parallel runs on one machine never share or kill each other's server,
# which xvfb-run -a cannot promise. -noreset: the server must not reset (and refuse
# connections for a moment) when one test closes its window and the next opens one.
set -u
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 num <"$fifo"
rm -f "$fifo"
if [ -z "${num:-}" ]; then
    echo "with-xvfb: Xvfb did not start" >&2
    kill "$xvfb" 2>/dev/null
    exit 1
fi
export DISPLAY=":$num"
"$@"
rc=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $rc
