#!/usr/bin/env bash
# Runs one test on an X server of its own, so that tests run side by side never share a display:
# on a shared one, a window another test maps takes the focus and hands this test's window focus
# events it did not expect (a screen takes one event a frame, so its keys came a frame late).
# Usage: own_display.sh COMMAND [ARG ...]; the command's exit status is the script's.
set -uo pipefail

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
stop_server() {
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 143' TERM INT

# Xvfb writes the display's number once it takes connections.
for _ in $(seq 400); do
    [[ -s "$work/display" ]] && break
    kill -0 "$server" 2>/dev/null || { echo "own_display: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[[ -s "$work/display" ]] || { echo "own_display: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset XAUTHORITY

"$@"
