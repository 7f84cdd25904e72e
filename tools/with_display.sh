#!/usr/bin/env bash
# Runs a command on a display of its own: a fresh Xvfb that chooses a free display number itself
# (-displayfd), gone when the command ends. Gui tests run side by side this way without covering
# each other's windows or taking each other's focus.
set -u
fifo="$(mktemp -u /tmp/norvane-display.XXXXXX)"
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
number=""
read -r -t 20 number <"$fifo"
rm -f "$fifo"
if [ -z "$number" ]; then
  echo "with_display: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
