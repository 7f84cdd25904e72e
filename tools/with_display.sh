#!/usr/bin/env bash
# Runs a command on a display of its own: a fresh Xvfb that chooses a free display number itself
# (-displayfd), gone when the command ends. Gui tests run side by side this way without covering
# each other's windows or taking each other's focus. The command's exit status is the wrapper's.
set -u

# Ends the display for certain: Xvfb sometimes takes its TERM while in its poll and sleeps on, so it
# gets a few seconds to tidy up its socket and lock, then KILL. The verdict never waits on it longer.
end_display() {
  kill "$xvfb" 2>/dev/null
  sleep 3 &
  local grace=$! ended=""
  wait -n -p ended "$xvfb" "$grace" 2>/dev/null
  if [ "$ended" != "$xvfb" ]; then
    kill -KILL "$xvfb" 2>/dev/null
  fi
  kill "$grace" 2>/dev/null
  wait "$xvfb" "$grace" 2>/dev/null
}

fifo="$(mktemp -u /tmp/norvane-display.XXXXXX)"
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
number=""
read -r -t 20 number <"$fifo"
rm -f "$fifo"
if [ -z "$number" ]; then
  echo "with_display: Xvfb did not start" >&2
  end_display
  exit 1
fi
DISPLAY=":$number" "$@"
status=$?
end_display
exit $status
