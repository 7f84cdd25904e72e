#!/usr/bin/env bash
# Runs a test command with a bound of SECONDS. A command that overruns it has the backtrace of every
# thread of each of its processes written to standard error before they are killed, so that a hang
# that shows once in many runs is found from that one log. The bound lies below CTest's own time-out,
# which would kill the processes without a word.
#   tools/bounded.sh SECONDS COMMAND...
set -u
bound="$1"
shift

# The command in a session of its own: every process it starts (the display, the simulator, a
# converter) is found by its session even where it left its parent.
setsid -w "$@" &
leader=$!
# The bound: a sleep beside the command, and whichever of the two ends first decides. Waiting for
# both costs nothing, where a look every tenth of a second cost a third of a processor per test.
sleep "$bound" &
timer=$!
# Whatever stops the bound itself (CTest's own time-out, ^C) stops the command too.
trap 'kill "$timer" 2>/dev/null; for pid in $(processes); do kill -KILL "$pid" 2>/dev/null; done; exit 143' \
  TERM INT HUP

# Whether the process still runs, and the processes of a session, read from /proc by the shell itself
# (a process per look would cost more than the look). The name before the fields may hold blanks, hence
# the cut after its bracket; a zombie holds nothing open any more.
running() {
  local line
  read -r line 2>/dev/null <"/proc/$1/stat" || return 1
  # shellcheck disable=SC2086
  set -- ${line##*) }  # state, parent, group, session, ...
  [ "$1" != Z ]
}
session_members() {
  local sid="$1" stat line
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    # shellcheck disable=SC2086
    set -- ${line##*) }
    [ "$4" = "$sid" ] && [ "$1" != Z ] && echo "${line%% *}"
  done
}

# The processes of the command: its session and everything below the leader, leader first.
processes() {
  local sid
  sid="$(awk '{ print $6 }' "/proc/$leader/stat" 2>/dev/null)"
  # setsid forks where it cannot start the session itself: the session is then its child's.
  if [ "$sid" != "$leader" ]; then
    local first
    first="$(cat /proc/"$leader"/task/*/children 2>/dev/null | awk '{ print $1; exit }')"
    [ -n "$first" ] && sid="$(awk '{ print $6 }' "/proc/$first/stat" 2>/dev/null)"
  fi
  {
    echo "$leader"
    local pending=("$leader") pid child
    while [ ${#pending[@]} -gt 0 ]; do
      pid="${pending[0]}"
      pending=("${pending[@]:1}")
      for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
        echo "$child"
        pending+=("$child")
      done
    done
    [ -n "$sid" ] && session_members "$sid"
  } | awk '!seen[$0]++'
}

# What the command left running when it ended (a display, a session bus and what it started, a
# simulator) still holds the test's output open, and CTest waits for that to close: the test passed and
# timed out all the same. So they get TERM, a few seconds, then KILL. The session is the leader's own:
# started in the background of a shell without job control, setsid never needs to fork.
end_leftovers() {
  local left pid tries still
  mapfile -t left < <(session_members "$leader")
  [ ${#left[@]} -gt 0 ] || return 0
  kill "${left[@]}" 2>/dev/null
  for ((tries = 0; tries < 30; tries++)); do
    still=()
    for pid in "${left[@]}"; do
      running "$pid" && still+=("$pid")
    done
    [ ${#still[@]} -gt 0 ] || return 0
    left=("${still[@]}")
    sleep 0.1
  done
  mapfile -t left < <(session_members "$leader")
  [ ${#left[@]} -eq 0 ] || kill -KILL "${left[@]}" 2>/dev/null
  return 0
}

# The backtraces, through gdb where it is there; otherwise at least the kernel's view of each thread.
backtraces() {
  local pid
  for pid in $(processes); do
    [ -d "/proc/$pid" ] || continue
    echo "bounded: --- process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    if command -v gdb >/dev/null; then
      timeout 60 gdb -p "$pid" -batch -nx -iex "set auto-load off" -iex "set debuginfod enabled off" -ex "set pagination off" -ex "thread apply all bt" 2>&1 |
        grep -v -E "^(\[New LWP|\[Thread debugging|Using host libthread_db|warning: )"
    else
      local task
      for task in /proc/"$pid"/task/*; do
        echo "thread ${task##*/} ($(cat "$task/comm")): $(cat "$task/wchan" 2>/dev/null)"
        cat "$task/stack" 2>/dev/null
      done
    fi
  done
}

ended=""
while [ -z "$ended" ]; do
  wait -n -p ended "$leader" "$timer"
  status=$?
done
if [ "$ended" = "$leader" ]; then
  kill "$timer" 2>/dev/null
  wait "$timer" 2>/dev/null
  end_leftovers
  exit $status
fi
echo "bounded: the command overran its $bound s; the backtraces of its processes follow" >&2
backtraces >&2
for pid in $(processes); do kill -KILL "$pid" 2>/dev/null; done
wait "$leader" 2>/dev/null
exit 124
